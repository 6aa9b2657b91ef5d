/*
 * Builds the wait descriptions that a coroutine hands over with co_await: each helper fills a
 * SequenceWait, and the awaiter moves it into the promise on suspension, where it can be read to
 * decide when to resume.
 */
#include "platform/engine/Sequence.h"

#include <exception>

#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace ts {

void Sequence::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const NullReference& e) {
    LogError("engine", std::string("NullReference in a timed sequence: ") + e.what());
  }
  // Anything else is a programming error: let it terminate loudly.
}

detail::WaitAwaiter WaitFrame() {
  SequenceWait w;
  w.kind = SequenceWait::Kind::Frame;
  // This is the frame in which the wait was made, not the one to resume on. A double holds the
  // count exactly up to 2 to the 53rd.
  w.until = static_cast<double>(Time::frameCount);
  return {std::move(w)};
}

detail::WaitAwaiter WaitSeconds(float seconds) {
  SequenceWait w;
  w.kind = SequenceWait::Kind::GameTime;
  w.until = Time::time + seconds;
  return {std::move(w)};
}

detail::WaitAwaiter WaitRealSeconds(float seconds) {
  SequenceWait w;
  w.kind = SequenceWait::Kind::RealTime;
  w.until = Time::realtimeSinceStartup + seconds;
  return {std::move(w)};
}

detail::WaitAwaiter WaitUntil(std::function<bool()> condition) {
  SequenceWait w;
  w.kind = SequenceWait::Kind::Until;
  w.condition = std::move(condition);
  return {std::move(w)};
}

detail::WaitAwaiter WaitFor(AsyncHandle op) {
  SequenceWait w;
  w.kind = SequenceWait::Kind::Async;
  w.op = std::move(op);
  return {std::move(w)};
}

}  // namespace ts
