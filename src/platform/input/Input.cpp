#include "platform/input/Input.h"

namespace ts {

void Input::FeedTouch(int finger, TouchPhase phase, Vec2 pos) {
  queue_.push_back({false, finger, phase, pos, {}, false});
}

void Input::FeedKey(const std::string& key, bool down) {
  queue_.push_back({true, 0, TouchPhase::Began, {}, key, down});
}

void Input::Reset() {
  queue_.clear();
  count_ = 0;
  keys_.clear();
  pointerDown_ = false;
  pointer_ = {};
}

void Input::BeginFrame() {
  // Touches that ended last frame leave; the rest stand still unless moved.
  int n = 0;
  for (int i = 0; i < count_; ++i) {
    Touch t = touches_[static_cast<size_t>(i)];
    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) continue;
    t.phase = TouchPhase::Stationary;
    t.began = false;
    t.deltaPosition = {};
    touches_[static_cast<size_t>(n++)] = t;
  }
  count_ = n;
  for (auto& k : keys_) k.down = k.up = false;

  for (const Event& e : queue_) {
    if (e.isKey) {
      KeyState* ks = nullptr;
      for (auto& k : keys_)
        if (k.key == e.key) ks = &k;
      if (!ks) {
        keys_.push_back({e.key});
        ks = &keys_.back();
      }
      if (e.down && !ks->held) ks->down = true;
      if (!e.down && ks->held) ks->up = true;
      ks->held = e.down;
      continue;
    }
    Touch* t = nullptr;
    for (int i = 0; i < count_; ++i)
      if (touches_[static_cast<size_t>(i)].fingerId == e.finger) t = &touches_[static_cast<size_t>(i)];
    if (!t) {
      // A lift with no press on record (held down outside the window, or the
      // press was consumed before a scene change) is no touch: as a new one
      // it would press and click whatever lies under the point it lifts at.
      if (e.phase == TouchPhase::Ended || e.phase == TouchPhase::Canceled) continue;
      if (count_ >= kMaxTouches) continue;
      t = &touches_[static_cast<size_t>(count_++)];
      *t = Touch{e.finger, e.pos, {}, TouchPhase::Began, true, e.pos};
      if (e.phase == TouchPhase::Began) {
        pointer_ = e.pos;
        pointerDown_ = true;
        continue;
      }
    }
    Vec2 prev = t->position;
    t->deltaPosition = t->deltaPosition + (e.pos - prev);
    t->position = e.pos;
    // A touch that began this frame keeps Began even if it also moved.
    if (t->phase != TouchPhase::Began || e.phase == TouchPhase::Ended || e.phase == TouchPhase::Canceled)
      t->phase = e.phase;
    if (t == &touches_[0]) pointer_ = e.pos;
    if (e.phase == TouchPhase::Ended || e.phase == TouchPhase::Canceled) {
      if (count_ == 1) pointerDown_ = false;
    } else {
      pointerDown_ = true;
    }
  }
  queue_.clear();
}

bool Input::GetKey(const std::string& key) {
  for (auto& k : keys_)
    if (k.key == key) return k.held;
  return false;
}

bool Input::GetKeyDown(const std::string& key) {
  for (auto& k : keys_)
    if (k.key == key) return k.down;
  return false;
}

void Input::ConsumeKeyDown(const std::string& key) {
  for (auto& k : keys_)
    if (k.key == key) k.down = false;
}

bool Input::AnyKeyChanged() {
  for (auto& k : keys_)
    if (k.down || k.up) return true;
  return false;
}

bool Input::GetKeyUp(const std::string& key) {
  for (auto& k : keys_)
    if (k.key == key) return k.up;
  return false;
}

}  // namespace ts
