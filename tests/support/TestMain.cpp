#include <gtest/gtest.h>
#include "platform/engine/Log.h"

#include <unistd.h>
#include <cstdio>

#include "support/TestEnv.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ts::test::InstallTestHooks();
  int rc = RUN_ALL_TESTS();
  // A process that opened the GL driver or the audio device leaves the
  // driver's own threads behind; the leak checker's exit pass can crash
  // stopping them. Such processes end here, without that pass.
  if (ts::DriverThreadsStarted()) {
    std::fflush(nullptr);
    _exit(rc);
  }
  return rc;
}
