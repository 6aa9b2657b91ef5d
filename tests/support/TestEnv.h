#pragma once
namespace ts::test {
void InstallTestHooks();
}
