/*
 * Opens an SDL window with a current OpenGL ES 3.0 context and turns SDL's events into the
 * program's own. Create goes in a fixed order, video subsystem, GL attributes, window, context,
 * and gives back a Window only when every needed step worked; Impl owns the handles and undoes
 * whatever was reached. PollEvent converts all positions to drawable pixels counted from the
 * bottom, using the current size for each event.
 */
#include "platform/render/Window.h"

#include "platform/engine/Log.h"

#include <SDL.h>

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "platform/BuildSettings.h"
#include "platform/render/LeakScope.h"

namespace ts::render {

struct Window::Impl {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  bool fullscreen = false;

  // Also runs when Create fails halfway, hence the null tests. The context goes before the window
  // it was made for, and the one SDL_QuitSubSystem balances the SDL_InitSubSystem in Create, so an
  // Impl may exist only after that call succeeded.
  ~Impl() {
    LeakScope quiet;
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  // Window points to drawable pixels (they differ on high-DPI screens).
  void Scale(float* sx, float* sy) const {
    // A window 1280 points wide with 2560 drawable pixels gives a scale of 2.
    int ww = 1, wh = 1, dw = 1, dh = 1;
    SDL_GetWindowSize(window, &ww, &wh);
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    *sx = ww > 0 ? static_cast<float>(dw) / ww : 1.0f;
    *sy = wh > 0 ? static_cast<float>(dh) / wh : 1.0f;
  }
};

Window::Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here because unique_ptr can only delete Impl where the type is complete.
Window::~Window() = default;

std::unique_ptr<Window> Window::Create(const WindowDesc& desc, std::string* err) {
  auto fail = [&](const std::string& what) -> std::unique_ptr<Window> {
    if (err) *err = "window: " + what;
    return nullptr;
  };
  if (desc.width <= 0 || desc.height <= 0)
    return fail("size " + std::to_string(desc.width) + "x" + std::to_string(desc.height) + " is not positive");

  LeakScope quiet;
  // Touch and mouse are reported separately; no synthetic copies of either.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  ts::MarkDriverThreadsStarted();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    return fail(std::string("cannot start SDL video (") + SDL_GetError() + "); is there a display (DISPLAY)?");

  // SDL falls back to drivers with no screen; use them only when asked for by name.
  const char* driver = SDL_GetCurrentVideoDriver();
  // SDL_GetHint also sees the SDL_VIDEODRIVER environment variable, so naming a driver either way
  // counts as asking for it.
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) && !(asked && *asked)) {
    // No Impl exists yet to do this, so the subsystem is closed by hand.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    const char* display = std::getenv("DISPLAY");
    return fail(std::string("cannot start SDL video: no display (DISPLAY=") + (display ? display : "unset") +
                "); SDL_VIDEODRIVER=offscreen renders without one");
  }

  auto impl = std::make_unique<Impl>();
  // Attributes must be set before the window is created, because SDL picks the window's pixel
  // format from them.
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  // Depth and stencil of its own: the renderer draws straight into the window when it can.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= desc.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  if (desc.resizable) flags |= SDL_WINDOW_RESIZABLE;
  const std::string title = desc.title.empty() ? build::AppName() : desc.title;
  impl->window =
      SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, desc.width, desc.height, flags);
  if (!impl->window) return fail(std::string("cannot create the SDL window (") + SDL_GetError() + ")");
  impl->context = SDL_GL_CreateContext(impl->window);
  if (!impl->context) return fail(std::string("no OpenGL ES 3.0 context (") + SDL_GetError() + ")");
  if (SDL_GL_MakeCurrent(impl->window, impl->context) != 0)
    return fail(std::string("cannot make the GL context current (") + SDL_GetError() + ")");
  // A hidden window is only read back, so never wait for a vertical blank.
  SDL_GL_SetSwapInterval(desc.vsync && !desc.hidden ? 1 : 0);
  return std::unique_ptr<Window>(new Window(std::move(impl)));
}

namespace {
// Gives "left" for SDL's "Left", and an empty string for a key without a name. The cast is needed
// because std::tolower is undefined for negative values.
void KeyName(SDL_Keycode sym, std::string& out) {
  const char* name = SDL_GetKeyName(sym);
  out.assign(name ? name : "");
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}
}  // namespace

// Skips events of no interest until one fits or the queue runs dry: a break leaves the switch and
// the loop takes the next event. Fields are reset for each event taken, so nothing carries over
// from the last one; after false, `out` holds no event.
bool Window::PollEvent(WindowEvent& out) {
  using T = WindowEvent::Type;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    out.finger = 0;
    out.x = out.y = 0;
    out.key.clear();
    out.repeat = false;
    const int h = height();
    float sx = 1, sy = 1;
    switch (e.type) {
      case SDL_QUIT: out.type = T::Quit; return true;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP:
        out.type = e.type == SDL_FINGERDOWN ? T::FingerDown : e.type == SDL_FINGERUP ? T::FingerUp : T::FingerMove;
        out.finger = static_cast<long long>(e.tfinger.fingerId);
        // SDL gives finger positions as fractions of the window, so the drawable size alone
        // converts them: y 0.25 in a height of 720 becomes 540.
        out.x = e.tfinger.x * static_cast<float>(width());
        out.y = (1.0f - e.tfinger.y) * static_cast<float>(h);
        return true;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        impl_->Scale(&sx, &sy);
        out.type = e.type == SDL_MOUSEBUTTONDOWN ? T::MouseDown : T::MouseUp;
        out.finger = -1;
        // The half aims at the middle of the window point: at scale 2, x 10 becomes 21, and the
        // top row of a 1440 pixel high window becomes y 1439.
        out.x = (static_cast<float>(e.button.x) + 0.5f) * sx;
        out.y = static_cast<float>(h) - (static_cast<float>(e.button.y) + 0.5f) * sy;
        return true;
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        impl_->Scale(&sx, &sy);
        out.type = T::MouseMove;
        out.finger = -1;
        out.x = (static_cast<float>(e.motion.x) + 0.5f) * sx;
        out.y = static_cast<float>(h) - (static_cast<float>(e.motion.y) + 0.5f) * sy;
        return true;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        out.type = e.type == SDL_KEYDOWN ? T::KeyDown : T::KeyUp;
        KeyName(e.key.keysym.sym, out.key);
        out.repeat = e.key.repeat != 0;
        return true;
      case SDL_APP_WILLENTERBACKGROUND: out.type = T::FocusLost; return true;
      case SDL_APP_DIDENTERFOREGROUND: out.type = T::FocusGained; return true;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
          out.type = T::FocusLost;
          return true;
        }
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
          out.type = T::FocusGained;
          return true;
        }
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          // The size is asked for again because the event itself carries window points, not
          // drawable pixels.
          out.type = T::Resized;
          out.x = static_cast<float>(width());
          out.y = static_cast<float>(h);
          return true;
        }
        break;
      default: break;
    }
  }
  return false;
}

void Window::Swap() { SDL_GL_SwapWindow(impl_->window); }

int Window::width() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(impl_->window, &w, &h);
  return w;
}

int Window::height() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(impl_->window, &w, &h);
  return h;
}

// Uses the desktop's own resolution rather than switching the display mode. The flag changes only
// when SDL succeeds, so a failed switch can be tried again.
void Window::SetFullscreen(bool on) {
  if (on == impl_->fullscreen) return;
  if (SDL_SetWindowFullscreen(impl_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) impl_->fullscreen = on;
}

bool Window::fullscreen() const { return impl_->fullscreen; }

bool Window::minimized() const {
  return (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_MINIMIZED) != 0 || width() <= 0 || height() <= 0;
}

}  // namespace ts::render
