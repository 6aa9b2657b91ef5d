/*
 * Makes the recording component's fields and methods known to the engine by name, and logs its
 * update and the stages of its sequence.
 */
#include "support/Probe.h"
#include "platform/engine/ReflectionBuilder.h"

namespace ts::test {

TS_REFLECT(Probe) {
  c.Field("label", &Probe::label);
  c.Field("counter", &Probe::counter);
  c.Field("other", &Probe::other);
  c.Field("peer", &Probe::peer);
  c.Field("throwInUpdate", &Probe::throwInUpdate);
  c.Method("Tick", &Probe::Tick);
  c.Method("Add", &Probe::Add);
}

void Probe::Update() {
  Rec("Update");
  if (throwInUpdate) {
    Ref<GameObject> empty;
    empty->SetActive(false);  // follows an empty reference on purpose
  }
}

// Each entry marks a resume: after a frame, after half a second more, then once Tick or Add has
// brought counter to 3.
Sequence Probe::Steps() {
  Rec("seq0");
  co_await WaitFrame();
  Rec("seq1");
  co_await WaitSeconds(0.5f);
  Rec("seq2");
  co_await WaitUntil([this] { return counter >= 3; });
  Rec("seq3");
}

std::vector<std::string> Only(const std::vector<std::string>& log, const std::string& what) {
  std::vector<std::string> out;
  // Compares the end of the entry; the length test keeps the subtraction from wrapping on shorter
  // ones.
  for (auto& l : log)
    if (l.size() >= what.size() && l.compare(l.size() - what.size(), what.size(), what) == 0) out.push_back(l);
  return out;
}

}  // namespace ts::test
