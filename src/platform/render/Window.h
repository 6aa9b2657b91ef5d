// The game window: SDL2 with an OpenGL ES 3.0 context, as on Android.
// Input comes out in pixels with the origin at the bottom-left, like the UI.
#pragma once

#include <memory>
#include <string>

namespace ts::render {

struct WindowDesc {
  std::string title;  // empty: the game's name
  int width = 1280, height = 720;
  bool hidden = false;  // offscreen for headless screenshots (still needs a display)
  bool vsync = true;
  bool resizable = true;
};

struct WindowEvent {
  enum class Type {
    Quit,
    FingerDown,
    FingerMove,
    FingerUp,
    MouseDown,
    MouseMove,
    MouseUp,
    KeyDown,
    KeyUp,
    FocusLost,
    FocusGained,
    Resized
  } type = Type::Quit;
  long long finger = 0;  // SDL finger id; the mouse is finger -1
  float x = 0, y = 0;    // pixels from the bottom-left; for Resized, the new size
  std::string key;       // lower-case SDL key name: "w", "space", "left", "escape", "f11" ...
  bool repeat = false;
};

class Window {
 public:
  /// Starts SDL video and makes a current GLES 3.0 context. nullptr and *err
  /// when there is no display or no such context.
  static std::unique_ptr<Window> Create(const WindowDesc& desc, std::string* err);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  /// Next event we care about; false when the queue is empty. The mouse's
  /// left button acts as finger -1 (MouseDown/MouseMove/MouseUp).
  bool PollEvent(WindowEvent& out);
  void Swap();
  int width() const;  // drawable pixels
  int height() const;
  void SetFullscreen(bool on);
  bool fullscreen() const;
  /// Minimised (or drawn at no size): nothing on screen to draw into.
  bool minimized() const;

 private:
  struct Impl;
  explicit Window(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace ts::render
