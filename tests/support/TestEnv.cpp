/*
 * Reports a failed engine assertion at its own source line, then throws so the failing code does
 * not continue.
 */
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include "platform/engine/Log.h"

namespace ts::test {

void InstallTestHooks() {
  SetAssertHook([](const char* expr, const char* file, int line, const std::string& msg) {
    ADD_FAILURE_AT(file, line) << "engine assertion failed: " << expr << ": " << msg;
    throw std::logic_error(msg);
  });
}

}  // namespace ts::test
