/*
 * Begins the input frame, then steps the world by realDt.
 */
#include "platform/engine/Loop.h"

#include "platform/engine/World.h"
#include "platform/input/Input.h"

namespace ts {

void RunFrame(float realDt) {
  Input::BeginFrame();
  World::Get().Step(realDt);
}

}  // namespace ts
