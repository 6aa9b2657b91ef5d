// Timed sequences: C++20 coroutines that wait a frame, some game seconds,
// until a condition holds, or for an asynchronous operation.
//
//   Sequence LoadingPage::ieRequestToLoadNextScene() {
//     _async = World::Get().LoadSceneAsync(name);
//     co_await WaitFor(_async);
//   }
//
// A sequence belongs to the component that started it; it ends when that
// component's object is destroyed or deactivated, or when it is stopped.
#pragma once

#include <coroutine>
#include <functional>
#include <memory>

namespace ts {

/// An operation that completes later (an asynchronous scene load).
struct AsyncOperation {
  bool isDone = false;
  float progress = 0;
};
using AsyncHandle = std::shared_ptr<AsyncOperation>;

struct SequenceWait {
  enum class Kind { None, Frame, GameTime, RealTime, Until, Async } kind = Kind::None;
  double until = 0;
  std::function<bool()> condition;
  AsyncHandle op;
};

class Sequence {
 public:
  struct promise_type {
    SequenceWait wait;
    Sequence get_return_object() { return Sequence(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Sequence() = default;
  explicit Sequence(Handle h) : h_(h) {}
  Sequence(Sequence&& o) noexcept : h_(o.h_) { o.h_ = {}; }
  Sequence& operator=(Sequence&& o) noexcept {
    if (this != &o) {
      Reset();
      h_ = o.h_;
      o.h_ = {};
    }
    return *this;
  }
  Sequence(const Sequence&) = delete;
  Sequence& operator=(const Sequence&) = delete;
  ~Sequence() { Reset(); }

  Handle Release() {
    Handle h = h_;
    h_ = {};
    return h;
  }
  void Reset() {
    if (h_) {
      h_.destroy();
      h_ = {};
    }
  }

 private:
  Handle h_;
};

namespace detail {
struct WaitAwaiter {
  SequenceWait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) { h.promise().wait = std::move(wait); }
  void await_resume() const noexcept {}
};
}  // namespace detail

/// Resume on the next frame.
detail::WaitAwaiter WaitFrame();
/// Resume after `seconds` of game time (stops while the time scale is 0).
detail::WaitAwaiter WaitSeconds(float seconds);
/// Resume after `seconds` of real time.
detail::WaitAwaiter WaitRealSeconds(float seconds);
/// Resume on the first frame the condition holds (checked once per frame).
detail::WaitAwaiter WaitUntil(std::function<bool()> condition);
/// Resume once the operation is done.
detail::WaitAwaiter WaitFor(AsyncHandle op);

}  // namespace ts
