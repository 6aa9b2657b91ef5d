#pragma once

namespace ts::test {
/// Engine asserts become test failures.
void InstallTestHooks();
/// Clears the game's static state (instances, run-time globals) as a new app run would.
void ResetGameStatics();
}  // namespace ts::test
