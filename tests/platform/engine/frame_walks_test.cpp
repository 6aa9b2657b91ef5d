// The frame calls FixedUpdate, Update and LateUpdate only on components whose
// class has them; these tests pin down that nothing that has one is skipped,
// and that the order and the start rules stay those of the whole list.
#include <gtest/gtest.h>

#include "platform/engine/ReflectionBuilder.h"
#include "support/Fixtures.h"
#include "support/Probe.h"

namespace ts::test {
namespace {

// Registered, with no per-frame callback of its own.
class QuietPart : public Component {
  TS_COMPONENT(QuietPart, Component)
 public:
  void Start() override { Probe::log.push_back("quiet:Start"); }
};
TS_REFLECT(QuietPart) {}

// Not registered: it reports QuietPart's class, yet has all three callbacks.
class LoudPart : public QuietPart {
 public:
  void FixedUpdate() override { Probe::log.push_back("loud:FixedUpdate"); }
  void Update() override { Probe::log.push_back("loud:Update"); }
  void LateUpdate() override { Probe::log.push_back("loud:LateUpdate"); }
};

// Registered classes that inherit their Update from a class between them and Component.
class UpdatingBase : public Component {
  TS_COMPONENT(UpdatingBase, Component)
 public:
  void Update() override { Probe::log.push_back("base:Update"); }
};
TS_REFLECT(UpdatingBase) {}

class InheritsUpdate : public UpdatingBase {
  TS_COMPONENT(InheritsUpdate, UpdatingBase)
};
TS_REFLECT(InheritsUpdate) {}

// Adds a Probe on another object from its first Update.
class Spawner : public Component {
  TS_COMPONENT(Spawner, Component)
 public:
  void Update() override {
    Probe::log.push_back("spawner:Update");
    if (spawned) return;
    spawned = true;
    World::Get().CreateObject("late")->AddComponent<Probe>()->label = "late";
  }
  bool spawned = false;
};
TS_REFLECT(Spawner) {}

class FrameWalkTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    Probe::log.clear();
  }
  Probe* MakeProbe(const std::string& label) {
    auto* p = World::Get().CreateObject(label)->AddComponent<Probe>();
    p->label = label;
    return p;
  }
  template <class T>
  T* Make(const std::string& name) {
    return World::Get().CreateObject(name)->AddComponent<T>();
  }
  static std::vector<std::string> Updates() { return Only(Probe::log, ":Update"); }
};

TEST_F(FrameWalkTest, ClassesSayWhichCallbacksTheyHave) {
  struct Case {
    const ClassInfo& info;
    unsigned hooks;
  } cases[] = {
      {QuietPart::StaticClass(), 0u},
      {UpdatingBase::StaticClass(), kHookUpdate},
      {InheritsUpdate::StaticClass(), kHookUpdate},
      {Probe::StaticClass(), kHookFixedUpdate | kHookUpdate | kHookLateUpdate},
      {Component::StaticClass(), kAllFrameHooks},  // not known: walked for everything
  };
  for (const Case& c : cases) EXPECT_EQ(c.info.frameHooks, c.hooks) << c.info.name;
}

TEST_F(FrameWalkTest, EveryComponentWithACallbackGetsIt) {
  Make<QuietPart>("quiet");
  Make<LoudPart>("loud");
  Make<InheritsUpdate>("inherits");
  Frames(3);
  EXPECT_EQ(Only(Probe::log, "Start").size(), 2u);  // quiet and loud
  EXPECT_EQ(Only(Probe::log, "loud:Update").size(), 3u);
  EXPECT_EQ(Only(Probe::log, "loud:LateUpdate").size(), 3u);
  EXPECT_FALSE(Only(Probe::log, "loud:FixedUpdate").empty());
  EXPECT_EQ(Only(Probe::log, "base:Update").size(), 3u);
  EXPECT_TRUE(Only(Probe::log, "quiet:Update").empty());
}

TEST_F(FrameWalkTest, UpdateOrderIsCreationOrderThroughDestroysAndAdditions) {
  MakeProbe("a");
  Make<QuietPart>("q1");
  Probe* b = MakeProbe("b");
  Make<QuietPart>("q2");
  MakeProbe("c");
  Frames(1);
  EXPECT_EQ(Updates(), (std::vector<std::string>{"a:Update", "b:Update", "c:Update"}));

  World::Get().Destroy(&b->gameObject());
  Frames(1);  // b still updates in the frame it is destroyed
  Probe::log.clear();
  MakeProbe("d");
  Frames(1);
  EXPECT_EQ(Updates(), (std::vector<std::string>{"a:Update", "c:Update", "d:Update"}));
}

TEST_F(FrameWalkTest, ComponentAddedDuringUpdateStartsAndUpdatesFromTheNextFrame) {
  MakeProbe("a");
  Make<Spawner>("spawner");
  MakeProbe("b");
  Frames(1);
  EXPECT_EQ(Updates(), (std::vector<std::string>{"a:Update", "spawner:Update", "b:Update"}));
  EXPECT_TRUE(Only(Probe::log, "late:Start").empty());
  Probe::log.clear();
  Frames(1);
  EXPECT_EQ(Only(Probe::log, "late:Start").size(), 1u);
  EXPECT_EQ(Updates(), (std::vector<std::string>{"a:Update", "spawner:Update", "b:Update", "late:Update"}));
}

TEST_F(FrameWalkTest, WaitingComponentStillStartsAfterOthersAreDestroyed) {
  Probe* first = MakeProbe("first");
  Probe* waiting = MakeProbe("waiting");
  waiting->SetEnabled(false);
  Probe* last = MakeProbe("last");
  Frames(1);
  // Destroying the others reorders what is left; the waiting one must not be lost.
  World::Get().Destroy(&first->gameObject());
  World::Get().Destroy(&last->gameObject());
  Frames(2);
  Probe::log.clear();
  waiting->SetEnabled(true);
  Frames(2);
  EXPECT_EQ(Only(Probe::log, "waiting:Start").size(), 1u);
  EXPECT_EQ(Updates(), (std::vector<std::string>{"waiting:Update", "waiting:Update"}));
}

}  // namespace
}  // namespace ts::test
