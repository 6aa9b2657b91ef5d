/*
 * Checks the life of objects and components: when callbacks run, what a destroy or a scene load
 * removes, how copies are wired, and how transforms combine. Probe writes each callback to the
 * shared Probe::log as "label:Callback", and the tests compare that log after stepping whole
 * frames. The log is static, so the fixture empties it before each test, and many tests clear it
 * again to look at one phase alone.
 */
#include <gtest/gtest.h>

#include "support/Fixtures.h"
#include "support/Probe.h"

namespace ts::test {
namespace {

class LifecycleTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    Probe::log.clear();
  }
  // The active state is set before the component is added, because adding one to an active object
  // runs Awake and OnEnable at once. The label comes last, so those two callbacks log the default
  // "p" on an active object.
  Probe* MakeProbe(const std::string& label, GameObject* parent = nullptr, bool active = true) {
    GameObject* o = World::Get().CreateObject(label, parent);
    o->SetActive(active);
    auto* p = o->AddComponent<Probe>();
    p->label = label;
    return p;
  }
};

// No FixedUpdate is expected: one frame is 1/60 of a second, shorter than the 1/50 of a fixed
// step.
TEST_F(LifecycleTest, FirstFrameRunsAwakeEnableStartThenUpdatesInOrder) {
  MakeProbe("a");
  Frames(1);
  // Awake/OnEnable come at creation (label set afterwards, so they log "p").
  std::vector<std::string> want = {"p:Awake", "p:OnEnable", "a:Start", "a:Update", "a:LateUpdate"};
  EXPECT_EQ(Probe::log, want);
}

TEST_F(LifecycleTest, FixedStepsRunOnGameTimeAtFiftyPerSecond) {
  MakeProbe("a");
  Frames(60);  // one second of 1/60 frames
  EXPECT_EQ(Only(Probe::log, "FixedUpdate").size(), 50u);
  Probe::log.clear();
  // At double speed 60 frames cover two game seconds, hence 100 fixed steps.
  Time::timeScale = 2;
  Frames(60);
  EXPECT_EQ(Only(Probe::log, "FixedUpdate").size(), 100u);
  Probe::log.clear();
  Time::timeScale = 0;
  double t = Time::time;
  Frames(60);
  EXPECT_TRUE(Only(Probe::log, "FixedUpdate").empty());
  // Exact equality is meant: stopped time must not creep at all.
  EXPECT_EQ(Time::time, t);
  EXPECT_EQ(Time::deltaTime, 0.0f);
  EXPECT_EQ(Only(Probe::log, ":Update").size(), 60u);  // frames still run
}

TEST_F(LifecycleTest, InactiveObjectIsCreatedOnlyWhenFirstShown) {
  GameObject* parent = World::Get().CreateObject("parent");
  parent->SetActive(false);
  Probe* p = MakeProbe("child", parent);
  Frames(2);
  EXPECT_TRUE(Probe::log.empty());
  EXPECT_FALSE(p->started());
  parent->SetActive(true);
  Frames(1);
  // Awake is put off until the parent is shown, by which time the label is set, so it logs "child"
  // here and not "p".
  std::vector<std::string> want = {"child:Awake", "child:OnEnable", "child:Start", "child:Update", "child:LateUpdate"};
  std::vector<std::string> got;
  // By the third frame 0.05 seconds have passed, enough for a fixed step to fall in it. That step
  // is left out because this test is about the other callbacks.
  for (auto& l : Probe::log)
    if (l != "child:FixedUpdate") got.push_back(l);
  EXPECT_EQ(got, want);
  Probe::log.clear();
  parent->SetActive(false);
  Frames(1);
  EXPECT_EQ(Probe::log, std::vector<std::string>{"child:OnDisable"});
}

TEST_F(LifecycleTest, DisabledComponentStartsOnlyOnceEnabled) {
  Probe* p = MakeProbe("a");
  p->SetEnabled(false);
  Frames(3);
  EXPECT_FALSE(p->started());
  EXPECT_TRUE(Only(Probe::log, ":Update").empty());
  p->SetEnabled(true);
  // Two updates in two frames, so Start and the first Update share the frame after enabling.
  Frames(2);
  EXPECT_EQ(Only(Probe::log, "Start").size(), 1u);
  EXPECT_EQ(Only(Probe::log, ":Update").size(), 2u);
}

TEST_F(LifecycleTest, DestroyTakesEffectAtEndOfFrameWithChildren) {
  Probe* parent = MakeProbe("parent");
  Probe* child = MakeProbe("child", &parent->gameObject());
  // These references turn empty when their target goes, so they can be tested after the frame
  // where the raw pointers could not.
  Ref<Probe> pref(parent), cref(child);
  Ref<GameObject> childObj(&child->gameObject());
  Frames(1);
  Probe::log.clear();
  World::Get().Destroy(&parent->gameObject());
  EXPECT_TRUE(pref);  // still there until the frame ends
  Frames(1);
  EXPECT_FALSE(pref);
  EXPECT_FALSE(cref);
  EXPECT_FALSE(childObj);
  // Two of each: the child gets its own OnDisable and OnDestroy although the parent alone was
  // destroyed.
  EXPECT_EQ(Only(Probe::log, "OnDestroy").size(), 2u);
  EXPECT_EQ(Only(Probe::log, "OnDisable").size(), 2u);
}

TEST_F(LifecycleTest, EmptyReferenceIsCaughtLoggedAndTheFrameGoesOn) {
  LogCapture logs;
  Probe* bad = MakeProbe("bad");
  bad->throwInUpdate = true;
  // Made after the failing probe, so it is updated later in the same frame and shows that the walk
  // goes on.
  MakeProbe("good");
  Frames(3);
  EXPECT_EQ(Only(Probe::log, "good:Update").size(), 3u);
  EXPECT_EQ(Only(Probe::log, "good:LateUpdate").size(), 3u);
  // One for each frame: the failing component is not switched off after its first error.
  EXPECT_EQ(World::Get().nullReferenceCount(), 3u);
  EXPECT_TRUE(logs.Contains("NullReference in Probe.Update on /bad"));
}

TEST_F(LifecycleTest, InstantiateCopiesFieldsAndRemapsReferencesInsideTheTree) {
  GameObject* outside = World::Get().CreateObject("outside");
  Probe* root = MakeProbe("root");
  Probe* kid = MakeProbe("kid", &root->gameObject());
  root->counter = 7;
  root->peer = kid;       // inside the tree: must point into the copy
  root->other = outside;  // outside: must stay
  // A reference back up to the root being copied; in the copy it must lead to the new root.
  kid->other = &root->gameObject();
  root->gameObject().tag = "T";
  root->gameObject().localPosition = {1, 2, 3};
  GameObject* copy = World::Get().Instantiate(root->gameObject());
  auto* c = copy->GetComponent<Probe>();
  ASSERT_TRUE(c);
  EXPECT_EQ(c->counter, 7);
  EXPECT_EQ(copy->tag, "T");
  EXPECT_EQ(copy->localPosition, (Vec3{1, 2, 3}));
  ASSERT_TRUE(c->peer);
  EXPECT_NE(c->peer.get(), kid);
  // Being different from kid is not enough: the new peer must also hang under the copied root.
  EXPECT_EQ(c->peer->owner()->parent(), copy);
  EXPECT_EQ(c->other.get(), outside);
  EXPECT_EQ(c->peer->other.get(), copy);
}

TEST_F(LifecycleTest, FindSeesOnlyActiveObjectsByNameAndTag) {
  GameObject* a = World::Get().CreateObject("Thing");
  a->tag = "Check";
  a->SetActive(false);
  EXPECT_EQ(World::Get().Find("Thing"), nullptr);
  EXPECT_EQ(World::Get().FindWithTag("Check"), nullptr);
  // Looks the object up by path while it is still inactive, unlike the two searches above.
  EXPECT_EQ(World::Get().FindByPath("/Thing"), a);  // paths see hidden ones
  a->SetActive(true);
  EXPECT_EQ(World::Get().Find("Thing"), a);
  EXPECT_EQ(World::Get().FindWithTag("Check"), a);
}

TEST_F(LifecycleTest, ObjectsMarkedToSurviveAreKeptAcrossLoads) {
  GameObject* keep = World::Get().CreateObject("Keep");
  World::Get().DontDestroyOnLoad(keep);
  GameObject* drop = World::Get().CreateObject("Drop");
  // Held as references because the load frees Drop, and a raw pointer could not tell that.
  Ref<GameObject> k(keep), d(drop);
  LoadText(R"({"objects":[{"name":"New"}]})");
  EXPECT_TRUE(k);
  EXPECT_FALSE(d);
  EXPECT_TRUE(World::Get().Find("New"));
}

TEST_F(LifecycleTest, SceneLoadWithDestroysStillQueuedFollowsNoFreedObject) {
  Probe* p = MakeProbe("doomed");
  World::Get().Destroy(&p->gameObject());
  // This one queues a lone component, the line above a whole object, so both kinds of destroy are
  // pending when the load comes.
  World::Get().Destroy(World::Get().CreateObject("also")->AddComponent<Probe>());
  LoadText(R"({"objects":[{"name":"Next"}]})");  // frees both before the queue is flushed
  Frames(2);
  EXPECT_FALSE(World::Get().FindByPath("/doomed"));
  EXPECT_TRUE(World::Get().Find("Next"));
}

TEST_F(LifecycleTest, WorldTransformsComposeThroughParents) {
  GameObject* p = World::Get().CreateObject("p");
  p->localPosition = {10, 0, 0};
  p->SetLocalEulerAngles({0, 90, 0});
  GameObject* c = World::Get().CreateObject("c", p);
  c->localPosition = {0, 0, 5};  // forward of a parent facing +x
  // A turn of 90 degrees about y takes +z to +x, so the child's 5 forward is added to the parent's
  // 10: x is 15 and z is 0.
  Vec3 w = c->position();
  EXPECT_NEAR(w.x, 15, 1e-4);
  EXPECT_NEAR(w.z, 0, 1e-4);
  // The position is in world space, so the parent's offset and turn have to be undone to reach the
  // origin. The child has no turn of its own, so its world angle stays the parent's 90.
  c->SetPosition({0, 0, 0});
  EXPECT_NEAR(c->position().x, 0, 1e-4);
  EXPECT_NEAR(c->eulerAngles().y, 90, 1e-3);
}

}  // namespace
}  // namespace ts::test
