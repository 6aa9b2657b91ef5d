/*
 * Remembers where a train's front-view camera point began so it can be put back, and lets the
 * train be moved under another parent.
 */
#include "menus/SelectionTrainScript.h"
#include "platform/engine/ReflectionBuilder.h"

namespace ts {

TS_REFLECT(SelectionTrainScript) {
  c.Field("_startPos", &SelectionTrainScript::_startPos);
  c.Field("TrainFrontViewCameraPos", &SelectionTrainScript::TrainFrontViewCameraPos);
  c.Field("TrainEngineTarget", &SelectionTrainScript::TrainEngineTarget);
  c.Method("ResetToOriginalPos", &SelectionTrainScript::ResetToOriginalPos);
  c.Method("setParent", &SelectionTrainScript::setParent);
}

// Saved as a local position, so the reset stays right after the train itself is moved or given
// another parent.
void SelectionTrainScript::Awake() { _startPos = TrainFrontViewCameraPos->localPosition; }

void SelectionTrainScript::ResetToOriginalPos() { TrainFrontViewCameraPos->localPosition = _startPos; }

void SelectionTrainScript::setParent(Ref<GameObject> _parent) { transform().SetParent(_parent.get()); }

}  // namespace ts
