#pragma once
// A world with one settled Probe in it, for the tests of delayed calls: the
// engine's own, and the game's that need its scene objects.
#include "support/Fixtures.h"
#include "support/Probe.h"

namespace ts::test {

class DelaysTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    Probe::log.clear();
    probe = World::Get().CreateObject("d")->AddComponent<Probe>();
    probe->label = "d";
    Frames(1);
    Probe::log.clear();
  }
  Probe* probe = nullptr;
};

}  // namespace ts::test
