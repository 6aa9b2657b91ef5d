#pragma once

namespace ts::test {
/// Engine asserts become test failures.
void InstallTestHooks();
}  // namespace ts::test
