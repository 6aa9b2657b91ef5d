#include <gtest/gtest.h>

#include <filesystem>

#include "platform/widgets/Widgets.h"
#include "support/Fixtures.h"
#include "support/Probe.h"

namespace ts::test {
namespace {

class SceneFileTest : public WorldTest {};

TEST_F(SceneFileTest, BuildsObjectsComponentsFieldsAndReferences) {
  LoadText(R"({"objects":[
    {"name":"A","tag":"Engine","position":[1,2,3],"rotation":[0,90,0],"components":[
      {"type":"Probe","label":"a","counter":4,"other":"/B/C","peer":"/B/C:Probe"}]},
    {"name":"B","active":false,"children":[{"name":"C","components":[{"type":"Probe","label":"c"}]}]}
  ]})");
  GameObject* a = World::Get().Find("A");
  ASSERT_TRUE(a);
  EXPECT_EQ(a->tag, "Engine");
  EXPECT_EQ(a->localPosition, (Vec3{1, 2, 3}));
  EXPECT_NEAR(a->localEulerAngles().y, 90, 1e-3);
  auto* p = a->GetComponent<Probe>();
  EXPECT_EQ(p->counter, 4);
  GameObject* c = World::Get().FindByPath("/B/C");
  EXPECT_EQ(p->other.get(), c);
  EXPECT_EQ(p->peer.get(), c->GetComponent<Probe>());
  EXPECT_FALSE(c->activeInHierarchy());
}

TEST_F(SceneFileTest, PrefabInstanceTakesOverridesAndRelativeReferences) {
  // GameManager prefab plus a test prefab written on the fly.
  std::string dir = TempPath("content");
  std::filesystem::create_directories(dir + "/prefabs");
  std::filesystem::create_directories(dir + "/scenes");
  FILE* f = std::fopen((dir + "/prefabs/Pair.json").c_str(), "w");
  std::fputs(R"({"object":{"name":"Pair","components":[{"type":"Probe","label":"root","peer":"Kid:Probe","other":"."}],
    "children":[{"name":"Kid","components":[{"type":"Probe","label":"kid"}]}]}})",
             f);
  std::fclose(f);
  SceneFile::SetContentDir(dir);
  LoadText(R"({"objects":[
    {"prefab":"Pair","name":"P1","position":[5,0,0],"set":{"Kid:Probe.counter":9}},
    {"prefab":"Pair","name":"P2"}]})");
  auto* p1 = World::Get().Find("P1")->GetComponent<Probe>();
  auto* p2 = World::Get().Find("P2")->GetComponent<Probe>();
  EXPECT_EQ(p1->peer->counter, 9);
  EXPECT_EQ(p2->peer->counter, 0);
  EXPECT_EQ(p1->peer->owner()->parent(), &p1->gameObject());
  EXPECT_EQ(p2->other.get(), &p2->gameObject());
  EXPECT_EQ(World::Get().Find("P1")->localPosition.x, 5);
}

TEST_F(SceneFileTest, IncludedObjectsJoinTheSceneAndSceneWideSetsOverrideThem) {
  std::string dir = TempPath("content");
  std::filesystem::create_directories(dir + "/prefabs");
  FILE* f = std::fopen((dir + "/prefabs/Base.json").c_str(), "w");
  // The base points at an object only the including scene has.
  std::fputs(R"({"objects":[
    {"name":"Referee","components":[{"type":"Probe","label":"ref","counter":150,"other":"/Route/Goal"}]},
    {"name":"Rig","children":[{"name":"Cam","components":[{"type":"Probe","label":"cam"}]}]}]})",
             f);
  std::fclose(f);
  SceneFile::SetContentDir(dir);
  LoadText(R"({"include":["Base"],
    "set":{"/Referee:Probe.counter":330,"/Rig/Cam:Probe.label":"chase"},
    "objects":[{"name":"Route","children":[{"name":"Goal"}]}]})");
  auto* ref = World::Get().Find("Referee")->GetComponent<Probe>();
  EXPECT_EQ(ref->counter, 330);
  EXPECT_EQ(ref->other.get(), World::Get().FindByPath("/Route/Goal"));
  EXPECT_EQ(World::Get().FindByPath("/Rig/Cam")->GetComponent<Probe>()->label, "chase");
  // Included roots come first, in their file's order.
  ASSERT_EQ(World::Get().roots().size(), 3u);
  EXPECT_EQ(World::Get().roots()[0]->name, "Referee");
  EXPECT_EQ(World::Get().roots()[2]->name, "Route");
}

TEST_F(SceneFileTest, IncludeAndSceneWideSetErrorsNameWhatAndWhere) {
  std::string dir = TempPath("content");
  std::filesystem::create_directories(dir + "/prefabs");
  FILE* f = std::fopen((dir + "/prefabs/Single.json").c_str(), "w");
  std::fputs(R"({"object":{"name":"One"}})", f);
  std::fclose(f);
  f = std::fopen((dir + "/prefabs/Base.json").c_str(), "w");
  std::fputs(R"({"objects":[{"name":"A","components":[{"type":"Probe","other":"/Missing"}]}]})", f);
  std::fclose(f);
  SceneFile::SetContentDir(dir);
  LoadText(R"({"objects":[{"name":"Old"}]})");
  struct Case {
    const char* text;
    std::vector<std::string> mustSay;
  };
  const Case cases[] = {
      {R"({"include":"Base","objects":[]})", {"include", "expected a list"}},
      {R"({"include":["Single"],"objects":[]})", {"include[0]", "\"Single\"", "no { \"objects\""}},
      {R"({"include":["Nope"],"objects":[]})", {"include[0]", "no prefab \"Nope\""}},
      {R"({"include":["Base"],"objects":[]})", {"prefabs/Base.json", "other", "/Missing"}},
      {R"({"set":{"Referee:Probe.counter":1},"objects":[{"name":"Referee","components":[{"type":"Probe"}]}]})",
       {"set[\"Referee:Probe.counter\"]", "absolute"}},
      {R"({"set":{"/Nobody:Probe.counter":1},"objects":[]})",
       {"set[\"/Nobody:Probe.counter\"]", "no object \"Nobody\""}},
      {R"({"set":{"/A:Probe.lable":1},"objects":[{"name":"A","components":[{"type":"Probe"}]}]})",
       {"Probe has no field \"lable\""}},
  };
  for (const Case& c : cases) {
    std::string path = TempPath("bad_include.json");
    f = std::fopen(path.c_str(), "w");
    std::fputs(c.text, f);
    std::fclose(f);
    LogCapture logs;
    std::string err;
    EXPECT_FALSE(World::Get().LoadSceneNow(path, &err)) << c.text;
    for (const auto& s : c.mustSay) EXPECT_NE(err.find(s), std::string::npos) << "missing \"" << s << "\" in: " << err;
    EXPECT_TRUE(World::Get().Find("Old"));
  }
}

struct BadCase {
  const char* name;
  const char* text;
  std::vector<std::string> mustSay;
};

class SceneFileErrors : public WorldTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(SceneFileErrors, RefusedWithFilePlaceAndReasonAndTheOldSceneStays) {
  LoadText(R"({"objects":[{"name":"Old"}]})");
  const BadCase& bc = GetParam();
  std::string path = TempPath("bad_scene.json");
  FILE* f = std::fopen(path.c_str(), "w");
  std::fputs(bc.text, f);
  std::fclose(f);
  LogCapture logs;
  std::string err;
  EXPECT_FALSE(World::Get().LoadSceneNow(path, &err));
  for (const auto& s : bc.mustSay) EXPECT_NE(err.find(s), std::string::npos) << "missing \"" << s << "\" in: " << err;
  EXPECT_TRUE(World::Get().Find("Old"));  // nothing of the bad file ran
  EXPECT_EQ(World::Get().sceneName(), "ts_test_scene");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SceneFileErrors,
    ::testing::Values(
        BadCase{
            "malformed", "{\"objects\": [\n  {\"name\": \"A\",,}\n]}", {"bad_scene.json", "line 2", "malformed JSON"}},
        BadCase{"unknown_component",
                R"({"objects":[{"name":"A","components":[{"type":"Nope"}]}]})",
                {"bad_scene.json", "objects[0]", "components[0].type", "unknown component \"Nope\""}},
        BadCase{"unknown_field",
                R"({"objects":[{"name":"A","components":[{"type":"Probe","lable":"x"}]}]})",
                {"objects[0] (\"A\").components[0].lable", "Probe has no field \"lable\""}},
        BadCase{"wrong_type",
                R"({"objects":[{"name":"A","components":[{"type":"Probe","counter":"many"}]}]})",
                {"counter", "expected an integer", "\"many\""}},
        BadCase{"dangling_path",
                R"({"objects":[{"name":"A","components":[{"type":"Probe","other":"/Nowhere/X"}]}]})",
                {"other", "no object at path \"/Nowhere/X\""}},
        BadCase{"wrong_component",
                R"({"objects":[{"name":"A","components":[{"type":"Probe","peer":"/A:Canvas"}]}]})",
                {"peer", "\"Canvas\" is not a Probe"}},
        BadCase{"unknown_key", R"({"objects":[{"name":"A","positon":[0,0,0]}]})", {"unknown key \"positon\""}},
        BadCase{"missing_prefab",
                R"({"objects":[{"prefab":"NoSuchPrefab"}]})",
                {"objects[0].prefab", "no prefab \"NoSuchPrefab\""}},
        BadCase{"top_level", R"([1,2,3])", {"expected { \"objects\""}},
        BadCase{"bad_vector", R"({"objects":[{"name":"A","position":[1,2]}]})", {"position", "expected a vector"}}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace ts::test
