// The step the physics tests advance the simulation by (the engine's fixed step).
#pragma once

namespace ts::test {

inline constexpr float kStep = 0.02f;

}  // namespace ts::test
