// Everything on the line that a rule or the driver depends on has to be seen:
// an obstacle that fails the level, a station or end station with its
// platform, a buffer stop, a sign or a signal's lamps. A comment naming the
// art draws nothing, so this walks every level and asks for a renderer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lineside/Signals.h"
#include "lineside/Stations.h"
#include "platform/physics/Physics.h"
#include "platform/render/scene/MeshRenderer.h"
#include "platform/widgets/Widgets.h"
#include "support/Fixtures.h"

namespace ts::test {
namespace {

bool HasRenderer(const GameObject& o) { return o.GetComponent<MeshRenderer>() != nullptr; }

// The object or something under it draws (hidden parts count: lamps and
// hazards switch on later).
bool Draws(const GameObject& o) {
  std::vector<MeshRenderer*> found;
  o.GetComponentsInChildren(found, true);
  return !found.empty();
}

bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// A platform mesh within `reach` metres of the point.
bool PlatformNear(Vec3 p, float reach) {
  std::vector<MeshRenderer*> all;
  for (auto& root : World::Get().roots()) root->GetComponentsInChildren(all, true);
  for (MeshRenderer* m : all)
    if (m->mesh.rfind("platform", 0) == 0 && (m->gameObject().position() - p).Length() <= reach) return true;
  return false;
}

void Walk(const GameObject& o, std::vector<std::string>& problems) {
  const bool widget = o.GetComponent<Widget>() != nullptr;
  const std::string& n = o.name;
  if (!widget) {
    if (o.tag == "Obstacle" && o.GetComponent<Collider>() && !Draws(o) && !(o.parent() && HasRenderer(*o.parent())))
      problems.push_back("obstacle " + o.Path());
    const bool named = n.find("Platform") != std::string::npos || n.find("Buffer") != std::string::npos ||
                       EndsWith(n, "Sign") || EndsWith(n, "Board") || n.find("Building") != std::string::npos;
    if (named && !Draws(o)) problems.push_back("nothing draws " + o.Path());
    if (o.tag == "EndStation" || o.GetComponent<PassangerStation>()) {
      float reach = 40;
      if (auto* box = o.GetComponent<BoxCollider>()) reach = box->size.z * 0.5f + 20;
      if (!PlatformNear(o.position(), reach)) problems.push_back("no platform at station " + o.Path());
    }
    if (auto* s = o.GetComponent<SignalManager>()) {
      if (!s->Red || !Draws(*s->Red)) problems.push_back("red lamp not drawn " + o.Path());
      if (!s->Green || !Draws(*s->Green)) problems.push_back("green lamp not drawn " + o.Path());
    }
  }
  for (auto& c : o.children()) Walk(*c, problems);
}

std::vector<std::string> UndrawnThings() {
  std::vector<std::string> problems;
  for (auto& root : World::Get().roots()) Walk(*root, problems);
  return problems;
}

class LinesideArtTest : public WorldTest {};

// The check itself: a small route where some things carry art and some only a comment.
TEST_F(LinesideArtTest, NamesEachLinesideThingThatNothingDraws) {
  LoadText(R"({"objects": [
    {"name": "Route", "children": [
      {"name": "Cow", "tag": "Obstacle", "components": [{"type": "BoxCollider"}], "comment": "art: cow"},
      {"name": "Tractor", "tag": "Obstacle", "components": [{"type": "BoxCollider"}, {"type": "MeshRenderer", "mesh": "tractor"}]},
      {"name": "Rocks", "tag": "Obstacle", "components": [{"type": "BoxCollider"}],
       "children": [{"name": "Rock0", "components": [{"type": "MeshRenderer", "mesh": "rock_0"}]}]},
      {"name": "Buffers", "components": [{"type": "BoxCollider"}]},
      {"name": "EndBuffers", "components": [{"type": "MeshRenderer", "mesh": "buffer_stop"}]},
      {"name": "SpeedSign", "comment": "art: stop_sign"},
      {"name": "EndStation", "tag": "EndStation", "position": [0, 0, 500],
       "components": [{"type": "BoxCollider", "isTrigger": true, "size": [14, 8, 60]}]},
      {"name": "FarStation", "tag": "EndStation", "position": [0, 0, 900],
       "components": [{"type": "BoxCollider", "isTrigger": true, "size": [14, 8, 60]}]},
      {"name": "FarPlatform", "position": [-4.5, 0, 910], "components": [{"type": "MeshRenderer", "mesh": "platform_20"}]},
      {"name": "EndPlatform", "position": [-4.5, 0, 500]}
    ]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "HelpSign", "components": [{"type": "Text", "text": "a label, not a board"}]}
    ]}
  ]})");
  std::vector<std::string> want = {"obstacle /Route/Cow", "nothing draws /Route/Buffers",
                                   "nothing draws /Route/SpeedSign", "no platform at station /Route/EndStation",
                                   "nothing draws /Route/EndPlatform"};
  EXPECT_EQ(UndrawnThings(), want);
}

TEST_F(LinesideArtTest, SignalWithoutLampArtIsNamed) {
  LoadText(R"({"objects": [
    {"name": "Signal", "components": [{"type": "SignalManager", "Red": "/Signal/Red", "Green": "/Signal/Green"}],
     "children": [{"name": "Red", "components": [{"type": "MeshRenderer", "mesh": "lamp_red"}]}, {"name": "Green"}]}
  ]})");
  EXPECT_EQ(UndrawnThings(), std::vector<std::string>{"green lamp not drawn /Signal"});
}

class ShippedLevelArtTest : public WorldTest, public ::testing::WithParamInterface<int> {};

TEST_P(ShippedLevelArtTest, EveryLinesideThingIsDrawn) {
  LoadScene("Level" + std::to_string(GetParam()));
  for (const std::string& p : UndrawnThings()) ADD_FAILURE() << p;
  // A level always ends at a station, so the walk above had something to look at.
  EXPECT_TRUE(World::Get().FindWithTag("EndStation")) << "no end station";
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedLevelArtTest, ::testing::Range(1, 17));

}  // namespace
}  // namespace ts::test
