// The small scene the runner tests drive: a probe, and a canvas with a
// button bound to it, a hidden button and a slider.
#pragma once

#include "support/Fixtures.h"

namespace ts::test {

class RunnerTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    LoadText(R"({"objects":[
      {"name":"P","components":[{"type":"Probe","label":"p"}]},
      {"name":"Canvas","components":[{"type":"Canvas"}],"children":[
        {"name":"Go","position":[0,0,0],"components":[{"type":"Image","size":[200,100]},
          {"type":"Button","onClick":[{"target":"/P:Probe","method":"Tick"}]}]},
        {"name":"Hidden","active":false,"position":[400,0,0],"components":[{"type":"Image"},{"type":"Button"}]},
        {"name":"Throttle","position":[-400,0,0],"components":[{"type":"Slider","size":[300,60]}]},
        {"name":"Cover","position":[0,0,0],"components":[{"type":"Image","size":[50,50]}]}
      ]}]})");
  }
};

}  // namespace ts::test
