// The scene renderer's level of detail: chunks of track and scenery far from the
// camera draw their cheaper versions, and nothing in view goes missing for it.
// Draws real frames into a hidden window; skipped without a display. It draws
// the game's own track and platform art, so it runs with the game's tests.
#include "platform/render/scene/SceneRenderer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <thread>

#include "core/GameEnums.h"
#include "driving/CabView.h"
#include "driving/LevelManager.h"
#include "driving/TrainController.h"
#include "driving/TrainManager.h"
#include "lineside/Signals.h"
#include "platform/engine/ReflectionBuilder.h"
#include "platform/image/Picture.h"
#include "platform/render/Camera.h"
#include "platform/render/Window.h"
#include "platform/render/procedural/Art.h"
#include "platform/render/scene/MeshRenderer.h"
#include "support/Fixtures.h"
#include "support/Screenshots.h"

namespace ts {
namespace {

class SceneRendererTest : public test::WorldTest {
 protected:
  void SetUp() override {
    test::WorldTest::SetUp();
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY; start Xvfb to run rendering tests";
    std::string err;
    render::WindowDesc d;
    d.title = "scene renderer tests";
    d.width = 320;
    d.height = 240;
    d.hidden = true;
    window_ = render::Window::Create(d, &err);
    if (window_) renderer_ = render::Renderer::Create(&err);
    if (!renderer_) GTEST_SKIP() << err;
    scene_ = std::make_unique<SceneRenderer>(*renderer_);
  }
  void TearDown() override {
    scene_.reset();
    renderer_.reset();
    window_.reset();
    test::WorldTest::TearDown();
  }

  // Triangles drawn for one frame.
  long Draw() {
    scene_->Draw(320, 240);
    return scene_->stats().triangles;
  }

  // A renderer that has made nothing yet, showing a scene of a lone camera.
  bool StartAfresh(std::string* err) {
    scene_.reset();
    renderer_.reset();
    renderer_ = render::Renderer::Create(err);
    if (!renderer_) return false;
    scene_ = std::make_unique<SceneRenderer>(*renderer_);
    LoadText(R"({"objects": [{"name": "Eye", "components": [{"type": "Camera"}]}]})");
    Draw();
    return true;
  }

  static long Triangles(const char* mesh) {
    render::MeshData m;
    EXPECT_TRUE(art::Build(mesh, m)) << mesh;
    return static_cast<long>(m.indices.size() / 3);
  }

  std::unique_ptr<render::Window> window_;
  std::unique_ptr<render::Renderer> renderer_;
  std::unique_ptr<SceneRenderer> scene_;
};

// A bare kilometre of straight track (an empty Scenery keeps the default trees
// off), all of it in view and within the fog.
const char* kLine = R"({"objects": [
  {"name": "Env", "components": [{"type": "Environment", "fogStart": 1500, "fogEnd": 2000},
                                 {"type": "Scenery"}]},
  {"name": "Line", "components": [{"type": "RailCollider", "pieces": [{"straight": 1000}]}]},
  {"name": "Eye", "position": [0, 4, -5], "rotation": [5, 0, 0],
   "components": [{"type": "Camera", "fieldOfView": 60, "nearClip": 0.3, "farClip": 2000}]}
]})";

TEST_F(SceneRendererTest, FarTrackDrawsItsCheaperVersionAndNothingGoesMissing) {
  LoadText(kLine);
  const long near = Triangles("rail_straight_10"), far = Triangles("rail_straight_10_far");
  ASSERT_LT(far, near);
  const long pieces = 100;
  const long drawn = Draw();
  // Pieces in the three chunks nearest the camera stay in full; the other seventy
  // are the far version. Every piece is drawn one way or the other.
  EXPECT_GE(drawn, 30 * near + 70 * far);
  EXPECT_LT(drawn, pieces * near / 2) << "far track drawn in full";

  // From the far end looking back the other end of the line becomes the far one.
  World::Get().Find("Eye")->SetPosition({0, 4, 1005});
  World::Get().Find("Eye")->SetRotation(Quat::Euler(5, 180, 0));
  const long back = Draw();
  EXPECT_GE(back, 30 * near + 70 * far);
  EXPECT_LT(back, pieces * near / 2);
}

// Standing scenery is laid as copies of meshes built once for the run: a longer
// line adds copies, not geometry, and a scene loaded again (or another scene
// with the same kinds) uploads nothing new yet draws the same.
TEST_F(SceneRendererTest, StandingSceneryCopiesSharedMeshesAcrossScenes) {
  auto line = [](int metres, const char* scenery) {
    return std::string(R"({"objects": [
      {"name": "Env", "components": [{"type": "Environment", "fogStart": 1500, "fogEnd": 2000},
                                     {"type": "Scenery")") +
           scenery + R"(}]},
      {"name": "Line", "components": [{"type": "RailCollider", "pieces": [{"straight": )" +
           std::to_string(metres) + R"(}]}]},
      {"name": "Eye", "position": [0, 4, -5], "rotation": [5, 0, 0],
       "components": [{"type": "Camera", "fieldOfView": 60, "nearClip": 0.3, "farClip": 2000}]}
    ]})";
  };
  // Trees, rocks and ground as well as track: every kind the dressing lays.
  const std::string dressed = R"(, "rail": "/Line:RailCollider", "seed": 7)";
  LoadText(line(1000, dressed.c_str()));
  const long first = Draw();
  const size_t bytes = renderer_->meshBytes();
  ASSERT_GT(first, 0);
  ASSERT_GT(scene_->staticChunkCount(), 3u);

  LoadText(line(3000, dressed.c_str()));
  EXPECT_GT(Draw(), first) << "the longer line's extra scenery is not drawn";
  EXPECT_EQ(renderer_->meshBytes(), bytes) << "copies of the same kinds uploaded geometry of their own";

  LoadText(line(1000, dressed.c_str()));
  EXPECT_EQ(Draw(), first) << "the same scene loaded again draws differently";
  EXPECT_EQ(renderer_->meshBytes(), bytes);
  EXPECT_EQ(renderer_->lastError(), "");
}

// A mesh already uploaded plain, then asked for with a picture, is built again for
// its textured copy: both show.
TEST_F(SceneRendererTest, PlainAndTexturedCopiesOfOneMeshBothDraw) {
  LoadText(R"({"objects": [
    {"name": "Env", "components": [{"type": "Environment"}, {"type": "Scenery"}]},
    {"name": "Plain", "position": [-12, 0, 0],
     "components": [{"type": "MeshRenderer", "mesh": "platform_20", "isStatic": true}]},
    {"name": "Eye", "position": [0, 5, -30], "rotation": [10, 0, 0], "components": [{"type": "Camera"}]}
  ]})");
  const long plain = Draw();
  ASSERT_GE(plain, Triangles("platform_20"));
  auto* textured = World::Get().Find("Plain")->AddComponent<MeshRenderer>();
  textured->mesh = "platform_20";
  textured->texture = "paving";
  World::Get().Find("Plain")->SetPosition({12, 0, 0});
  EXPECT_GE(Draw(), plain + Triangles("platform_20")) << "the textured copy is missing";
  EXPECT_EQ(renderer_->lastError(), "");
}

// A textured mesh is drawn on its own (its picture needs its own draw), even when
// static; an unknown picture is named in the log and the mesh drawn plain.
TEST_F(SceneRendererTest, TexturedMeshesAreDrawnApartAndUnknownPicturesFallBackToPlain) {
  auto scene = [](const char* texture) {
    return std::string(R"({"objects": [
      {"name": "Env", "components": [{"type": "Environment"}, {"type": "Scenery"}]},
      {"name": "Slab", "components": [{"type": "MeshRenderer", "mesh": "platform_20", "isStatic": true,
                                       "texture": ")") +
           texture + R"("}]},
      {"name": "Eye", "position": [0, 5, -30], "rotation": [10, 0, 0], "components": [{"type": "Camera"}]}
    ]})";
  };
  LoadText(scene("paving"));
  Draw();
  EXPECT_EQ(scene_->staticChunkCount(), 0u) << "a textured mesh was baked into a batch";
  const long textured = Draw();
  EXPECT_GE(textured, Triangles("platform_20"));

  test::LogCapture log;
  LoadText(scene("marble"));
  const long plain = Draw();
  EXPECT_TRUE(log.Contains("no surface called \"marble\"")) << "not named in the log";
  EXPECT_EQ(plain, textured);
  EXPECT_EQ(renderer_->lastError(), "");
}

// A camera hidden under a later full-screen camera that clears is not drawn at
// all; one that still shows (around an inset, under a camera that keeps what is
// there) is.
TEST_F(SceneRendererTest, CamerasHiddenUnderAFullScreenClearingCameraAreSkipped) {
  LoadText(R"({"objects": [
    {"name": "Env", "components": [{"type": "Environment"}, {"type": "Scenery"}]},
    {"name": "Slab", "components": [{"type": "MeshRenderer", "mesh": "platform_20"}]},
    {"name": "Main", "position": [0, 5, -30], "rotation": [10, 0, 0], "components": [{"type": "Camera"}]},
    {"name": "Mirror", "position": [0, 5, 30], "rotation": [10, 180, 0],
     "components": [{"type": "Camera", "depth": 1, "clearDepthOnly": true,
                     "viewportMin": [0.7, 0.7], "viewportMax": [1, 1]}]},
    {"name": "Effect", "position": [20, 8, 0], "rotation": [15, -90, 0],
     "components": [{"type": "Camera", "depth": 2}]}
  ]})");
  auto cam = [](const char* name) { return World::Get().Find(name)->GetComponent<Camera>(); };
  auto only = [&](bool main, bool mirror, bool effect) {
    cam("Main")->SetEnabled(main);
    cam("Mirror")->SetEnabled(mirror);
    cam("Effect")->SetEnabled(effect);
    scene_->Draw(320, 240);
    return scene_->stats();
  };
  const render::FrameStats effectAlone = only(false, false, true);
  const render::FrameStats all = only(true, true, true);
  EXPECT_EQ(all.drawCalls, effectAlone.drawCalls) << "a hidden camera was drawn";
  EXPECT_EQ(all.triangles, effectAlone.triangles);

  const render::FrameStats mainAlone = only(true, false, false);
  const render::FrameStats withMirror = only(true, true, false);
  EXPECT_GT(withMirror.drawCalls, mainAlone.drawCalls) << "an inset is not full-screen: both show";

  // The effect camera keeping what is under it, or covering part of the screen: the rest still shows.
  cam("Effect")->clearDepthOnly = true;
  EXPECT_GT(only(true, false, true).drawCalls, effectAlone.drawCalls);
  cam("Effect")->clearDepthOnly = false;
  cam("Effect")->viewportMax = {1, 0.9f};
  EXPECT_GT(only(true, false, true).drawCalls, effectAlone.drawCalls);
}

// A scene loaded asynchronously waits until its meshes, pictures and glyphs are
// made, a share a frame, so the frame that first shows it makes none of them;
// and it looks just as when it is shown straight away.
TEST_F(SceneRendererTest, AStagedSceneIsMadeWhileItWaitsAndFirstShowsAsADirectLoadDoes) {
  const test::ScopedScreenSize screen(320, 240);
  const std::string path = TempPath("staged.json");
  // A short dressed line, a prop, a dial and a line of text big enough that its
  // glyphs overflow the first glyph atlas.
  std::ofstream(path) << R"({"objects": [
    {"name": "Env", "components": [{"type": "Environment"}, {"type": "Scenery", "rail": "/Line:RailCollider"}]},
    {"name": "Line", "components": [{"type": "RailCollider", "pieces": [{"straight": 150}]}]},
    {"name": "Slab", "position": [6, 0, 10], "components": [{"type": "MeshRenderer", "mesh": "platform_20"}]},
    {"name": "Eye", "position": [0, 5, -20], "rotation": [10, 0, 0], "components": [{"type": "Camera"}]},
    {"name": "Hud", "components": [{"type": "Canvas"}], "children": [
      {"name": "Dial", "components": [{"type": "Image", "sprite": "circle", "size": [200, 200],
                                       "color": "#ffcc00"}]},
      {"name": "Says", "position": [0, -250, 0],
       "components": [{"type": "Text", "text": "ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz",
                       "fontSize": 200, "size": [1280, 240]}]}
    ]}
  ]})";
  auto shot = [&] { return test::ScreenshotRgba(*renderer_, TempPath("staged.png")); };
  std::string err;
  ASSERT_TRUE(World::Get().LoadSceneNow(path, &err)) << err;
  Draw();
  const std::vector<uint8_t> direct = shot();

  // Again with a renderer that has made nothing yet, through an asynchronous load.
  ASSERT_TRUE(StartAfresh(&err)) << err;
  const size_t meshes0 = renderer_->meshBytes(), textures0 = renderer_->textureBytes();
  AsyncHandle op = World::Get().LoadSceneAsync(path);
  int frames = 0;
  for (; frames < 100 && !op->isDone; ++frames) {
    Frames(1);
    if (!op->isDone) Draw();  // the loading screen goes on meanwhile
  }
  ASSERT_TRUE(op->isDone);
  EXPECT_GT(frames, 2) << "everything made in one frame: the share a frame is not kept";
  const size_t meshes = renderer_->meshBytes(), textures = renderer_->textureBytes();
  EXPECT_GT(meshes, meshes0) << "no mesh made while the scene waited";
  EXPECT_GT(textures, textures0) << "no picture or glyph made while the scene waited";
  Draw();  // the frame that first shows the scene
  EXPECT_EQ(renderer_->meshBytes(), meshes) << "the first frame still built meshes";
  EXPECT_EQ(renderer_->textureBytes(), textures) << "the first frame still drew pictures or glyphs";
  const std::vector<uint8_t> staged = shot();
  ASSERT_EQ(staged.size(), direct.size());
  size_t differ = 0;
  for (size_t i = 0; i < staged.size(); ++i) differ += std::abs(staged[i] - direct[i]) > 2;
  EXPECT_EQ(differ, 0u) << "the staged scene looks different";
  EXPECT_EQ(renderer_->lastError(), "");
}

// Keeps all but one of its options hidden for good, as a level keeps the
// trains the player did not pick.
class PicksOne : public Component {
  TS_COMPONENT(PicksOne, Component)
 public:
  std::vector<Ref<GameObject>> options;
  int picked = 0;
  void NeverShown(std::vector<const GameObject*>& out) const override {
    for (size_t i = 0; i < options.size(); ++i)
      if (static_cast<int>(i) != picked && options[i]) out.push_back(options[i].get());
  }
};
TS_REFLECT(PicksOne) {
  c.Field("options", &PicksOne::options);
  c.Field("picked", &PicksOne::picked);
}

// What shows only in play: a hidden lamp on a post, a body switched off, a
// hidden pop-up with a picture and a title at a size nothing else uses, and
// the picked one of two hidden alternatives (the other stays hidden for good).
const char* kLater = R"({"objects": [
  {"name": "Eye", "position": [0, 3, -12], "components": [{"type": "Camera"}]},
  {"name": "Post", "components": [{"type": "MeshRenderer", "mesh": "signal_post"}], "children": [
    {"name": "Lamp", "active": false, "position": [0, 3, 0], "components": [{"type": "MeshRenderer", "mesh": "lamp_green"}]}
  ]},
  {"name": "Beast", "position": [3, 0, 0], "components": [{"type": "MeshRenderer", "mesh": "cow", "enabled": false}]},
  {"name": "Hud", "components": [{"type": "Canvas"}], "children": [
    {"name": "Popup", "active": false, "children": [
      {"name": "Icon", "components": [{"type": "Image", "sprite": "pause", "size": [120, 120]}]},
      {"name": "Title", "position": [0, 150, 0],
       "components": [{"type": "Text", "text": "PAUSED", "fontSize": 150, "size": [900, 200]}]}
    ]}
  ]},
  {"name": "Choice", "components": [{"type": "PicksOne", "options": ["/Options/A", "/Options/B"], "picked": 1}]},
  {"name": "Options", "children": [
    {"name": "A", "active": false, "position": [-4, 0, 0], "components": [{"type": "MeshRenderer", "mesh": "loco_7"}],
     "children": [{"name": "Inside", "active": false, "components": [{"type": "MeshRenderer", "mesh": "cab_7"}]}]},
    {"name": "B", "active": false, "position": [4, 0, 0], "components": [{"type": "MeshRenderer", "mesh": "loco_6"}],
     "children": [{"name": "Inside", "active": false, "components": [{"type": "MeshRenderer", "mesh": "cab_6"}]}]}
  ]}
]})";

TEST_F(SceneRendererTest, WhatShowsOnlyInPlayIsMadeBeforeItShowsAndTheUnpickedIsNot) {
  const test::ScopedScreenSize screen(320, 240);
  const std::string path = TempPath("later.json");
  std::ofstream(path) << kLater;
  // Through the loading screen's wait, and loaded at once (the swap makes it).
  for (const bool staged : {true, false}) {
    SCOPED_TRACE(staged ? "staged load" : "direct load");
    std::string err;
    ASSERT_TRUE(StartAfresh(&err)) << err;
    if (staged) {
      AsyncHandle op = World::Get().LoadSceneAsync(path);
      for (int frames = 0; frames < 100 && !op->isDone; ++frames) {
        Frames(1);
        if (!op->isDone) Draw();
      }
      ASSERT_TRUE(op->isDone);
    } else {
      ASSERT_TRUE(World::Get().LoadSceneNow(path, &err)) << err;
    }
    // What the wait did not get to is made in the first frames, a share a frame.
    Draw();
    for (int frames = 0; frames < 100 && scene_->Preparing(); ++frames) {
      Frames(1);
      Draw();
    }
    EXPECT_FALSE(scene_->Preparing());
    Frames(1);
    const long before = Draw();
    for (const char* mesh : {"lamp_green", "cow", "loco_6", "cab_6"}) EXPECT_TRUE(scene_->MeshMade(mesh)) << mesh;
    for (const char* mesh : {"loco_7", "cab_7"}) EXPECT_FALSE(scene_->MeshMade(mesh)) << mesh << " stays hidden";
    const size_t meshes = renderer_->meshBytes(), textures = renderer_->textureBytes();
    World& w = World::Get();
    w.FindByPath("/Post/Lamp")->SetActive(true);
    w.FindByPath("/Beast")->GetComponent<MeshRenderer>()->SetEnabled(true);
    w.FindByPath("/Hud/Popup")->SetActive(true);
    w.FindByPath("/Options/B")->SetActive(true);
    w.FindByPath("/Options/B/Inside")->SetActive(true);
    Frames(1);
    const long shown = Draw();
    EXPECT_GE(shown, before + Triangles("lamp_green") + Triangles("cow") + Triangles("loco_6") + Triangles("cab_6"))
        << "not all drawn";
    EXPECT_EQ(renderer_->meshBytes(), meshes) << "a mesh was made in the frame it first showed";
    EXPECT_EQ(renderer_->textureBytes(), textures) << "a picture or a font size was made in the frame it first showed";
    // The alternative left hidden was never made: showing it anyway makes it then.
    w.FindByPath("/Options/A")->SetActive(true);
    Frames(1);
    Draw();
    EXPECT_GT(renderer_->meshBytes(), meshes);
    EXPECT_TRUE(scene_->MeshMade("loco_7"));
    EXPECT_EQ(renderer_->lastError(), "");
  }
}

// The heaviest level as the loading screen loads it, with a train other than
// the first picked: its body, cab and head-light, the signal's other lamp, the
// ice and the crash's puffs are made while the level waits; the other eight
// trains are not. Showing each of them later makes nothing.
TEST_F(SceneRendererTest, Level2MakesWhatItCanShowWhileItWaitsAndNotTheTrainsNotPicked) {
  struct KeepChoice {
    int train = GameEnums::i_CurrentTrainSelected;
    ~KeepChoice() { GameEnums::i_CurrentTrainSelected = train; }
  } keep;
  GameEnums::i_CurrentTrainSelected = 5;
  LoadText(R"({"objects": [{"name": "Eye", "components": [{"type": "Camera"}]}]})");
  Draw();
  AsyncHandle op = World::Get().LoadSceneAsync("Level2");
  for (int frames = 0; frames < 600 && !op->isDone; ++frames) {
    Frames(1);
    if (!op->isDone) Draw();
  }
  ASSERT_TRUE(op->isDone) << World::Get().lastLoadError();
  for (int frames = 0; frames < 100 && scene_->Preparing(); ++frames) {
    Frames(1);
    Draw();
  }
  for (const char* mesh : {"loco_5", "coach_5", "cab_5", "wheel", "headlight_pool", "lamp_green", "go_sign",
                           "ice_patch", "explosion_puff", "smoke_puff"})
    EXPECT_TRUE(scene_->MeshMade(mesh)) << mesh;
  for (int t = 0; t < 9; ++t) {
    if (t == 5) continue;
    const std::string n = std::to_string(t);
    EXPECT_FALSE(scene_->MeshMade("cab_" + n)) << "train " << t << " is never shown";
    EXPECT_FALSE(scene_->MeshMade("coach_" + n)) << "train " << t << " is never shown";
    if (t != 3) {  // the other train on the line has the same body
      EXPECT_FALSE(scene_->MeshMade("loco_" + n)) << "train " << t << " is never shown";
    }
  }
  Frames(2);
  Draw();
  Draw();
  ASSERT_TRUE(TrainController::instance && TrainManager::instance && SignalManager::instance && LevelManager::instance);
  const size_t meshes = renderer_->meshBytes();
  TrainController& tc = *TrainController::instance;
  auto run = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      Frames(1);
      Draw();
    }
  };
  while (tc.camCount != 1) tc.CameraCheck();
  run(90);
  EXPECT_TRUE(TrainManager::instance->GetComponent<CabView>()->inside) << "the cab never showed";
  tc.LightCheck();
  SignalManager::instance->ShowGreen();
  World::Get().FindByPath("/Route/Ice/Ice")->SetActive(true);
  run(2);
  LevelManager::instance->OnLevelFail();
  TrainManager::instance->BlastEffect(TrainManager::instance->transform().position());
  run(2);
  EXPECT_EQ(renderer_->meshBytes(), meshes) << "a mesh was made in play";
  EXPECT_EQ(renderer_->lastError(), "");
}

// Counted staging (as a headless run uses): a staged scene swaps in after the
// same number of frames however long each thing takes to make, so a script's
// timeline does not depend on the machine. By time, slow things take a frame each.
TEST_F(SceneRendererTest, CountedStagingSwapsAfterTheSameFramesOnASlowMachine) {
  static int delayMs = 0;
  constexpr int kMeshes = 6;
  std::string objects;
  for (int i = 0; i < kMeshes; ++i) {
    const std::string name = "staging_pace_" + std::to_string(i);
    art::Register(name, [](render::MeshBuilder& b) {
      if (delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
      b.AddBox({0, 0, 0}, {1, 1, 1}, Color{0.5f, 0.5f, 0.5f, 1});
    });
    objects += R"(, {"name": "M)" + std::to_string(i) + R"(", "position": [)" + std::to_string(i * 2) +
               R"(, 0, 6], "components": [{"type": "MeshRenderer", "mesh": ")" + name + R"("}]})";
  }
  const std::string path = TempPath("pace.json");
  std::ofstream(path) << R"({"objects": [{"name": "Eye", "components": [{"type": "Camera"}]})" << objects << "]}";
  std::string err;
  // Frames from the load's start to the swap, with a renderer that has made nothing yet.
  auto framesToSwap = [&](int count, int delay) {
    delayMs = delay;
    scene_.reset();
    renderer_.reset();
    renderer_ = render::Renderer::Create(&err);
    EXPECT_TRUE(renderer_) << err;
    scene_ = std::make_unique<SceneRenderer>(*renderer_);
    scene_->SetStagingCount(count);
    LoadText(R"({"objects": [{"name": "Eye", "components": [{"type": "Camera"}]}]})");
    AsyncHandle op = World::Get().LoadSceneAsync(path);
    int frames = 0;
    for (; frames < 100 && !op->isDone; ++frames) Frames(1);
    EXPECT_TRUE(op->isDone);
    for (int i = 0; i < kMeshes; ++i) EXPECT_TRUE(scene_->MeshMade("staging_pace_" + std::to_string(i))) << i;
    return frames;
  };
  const int fast = framesToSwap(2, 0);
  EXPECT_EQ(framesToSwap(2, 15), fast) << "a slow machine changed the frame the scene swaps in";
  EXPECT_EQ(framesToSwap(1, 0), fast + kMeshes / 2) << "one a frame should take a frame for each";
  // By time, a 15 ms mesh fills a frame's share on its own.
  EXPECT_GE(framesToSwap(0, 15), fast + kMeshes / 2 - 1);
  delayMs = 0;
}

// A title popping in grows from nothing by its own scale: every size it passes
// through draws from the glyphs of its full size, none makes an atlas of its own.
TEST_F(SceneRendererTest, TextShrunkByItsOwnScaleDrawsFromItsFullSizesGlyphs) {
  LoadText(R"({"objects": [{"name": "Hud", "components": [{"type": "Canvas"}], "children": [
    {"name": "Title", "components": [{"type": "Text", "text": "LEVEL FAILED", "fontSize": 120, "size": [900, 160]}]}
  ]}]})");
  Draw();
  const size_t textures = renderer_->textureBytes();
  GameObject* title = World::Get().FindByPath("/Hud/Title");
  for (float s : {0.05f, 0.2f, 0.37f, 0.5f, 0.66f, 0.81f, 0.95f, 1.0f}) {
    title->localScale = Vec3{s, s, 1};
    Draw();
    EXPECT_GT(scene_->stats().drawCalls, 0) << "scale " << s;
    EXPECT_EQ(renderer_->textureBytes(), textures) << "scale " << s << " made glyphs of another size";
  }
}

}  // namespace
}  // namespace ts
