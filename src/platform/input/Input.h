// Touches, pointer and keys as the game reads them during a frame.
// Feeders (the window, the headless runner) queue raw events between frames;
// Input::BeginFrame turns them into this frame's touches with phases.
// Positions are pixels from the bottom-left of the screen.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/math/Math.h"

namespace ts {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vec2 position;
  Vec2 deltaPosition;
  TouchPhase phase = TouchPhase::Began;
  /// Went down this frame; stays true when it also lifted within the same frame
  /// (a quick tap or a mouse click whose press and release arrive together).
  bool began = false;
  /// Where the finger went down.
  Vec2 downPosition;
};

class Input {
 public:
  static constexpr int kMaxTouches = 10;

  // --- feeding (between frames) ---
  static void FeedTouch(int finger, TouchPhase phase, Vec2 pos);
  static void FeedKey(const std::string& key, bool down);
  /// Turns queued events into this frame's state; called by the frame driver.
  static void BeginFrame();
  static void Reset();

  // --- reading (during a frame) ---
  static int touchCount() { return count_; }
  static const Touch& GetTouch(int i) { return touches_[static_cast<size_t>(i)]; }
  /// The last known pointer position (the first finger, or the mouse).
  static Vec2 mousePosition() { return pointer_; }
  static bool GetMouseButton() { return pointerDown_; }
  static bool GetKey(const std::string& key);
  static bool GetKeyDown(const std::string& key);
  static bool GetKeyUp(const std::string& key);
  /// Some key went down or up this frame (most frames none does).
  static bool AnyKeyChanged();
  /// The back key ("escape").
  static bool backPressed() { return GetKeyDown("escape"); }
  /// Marks this frame's press of `key` as handled: GetKeyDown reads false for the rest of it.
  static void ConsumeKeyDown(const std::string& key);

 private:
  struct Event {
    bool isKey;
    int finger;
    TouchPhase phase;
    Vec2 pos;
    std::string key;
    bool down;
  };
  struct KeyState {
    std::string key;
    bool held = false, down = false, up = false;
  };
  static inline std::vector<Event> queue_;
  static inline std::array<Touch, kMaxTouches> touches_{};
  static inline int count_ = 0;
  static inline Vec2 pointer_;
  static inline bool pointerDown_ = false;
  static inline std::vector<KeyState> keys_;
};

}  // namespace ts
