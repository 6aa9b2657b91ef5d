/*
 * Gives each test a fresh world and puts recording or in-memory services in place of real ones.
 * SetUp rebuilds that state, the test then loads a scene and steps frames through the runner, and
 * TearDown clears the world and the input again. Log lines can be diverted into a capture object
 * for as long as it lives.
 */
#include "support/Fixtures.h"

#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "platform/BuildSettings.h"
#include "platform/boot/Boot.h"
#include "platform/physics/Physics.h"
#include "platform/services/Clock.h"
#include "platform/services/RewardedVideo.h"
#include "platform/tween/Tween.h"
#include "platform/widgets/Widgets.h"
#include "support/TestEnv.h"

namespace ts::test {

namespace {
// A function-local static, because AddStateReset can be called from another file's static
// initialiser, before a plain global here is sure to be constructed.
std::vector<void (*)()>& StateResets() {
  static std::vector<void (*)()> resets;
  return resets;
}
}  // namespace

void AddStateReset(void (*reset)()) { StateResets().push_back(reset); }

LogCapture::LogCapture() {
  previous_ = SetLogSink(
      [this](LogLevel, const char* tag, const std::string& m) { lines.push_back(std::string("[") + tag + "] " + m); });
}

// The sink's lambda holds this object's address, so the earlier sink must be back before the
// object is gone.
LogCapture::~LogCapture() { SetLogSink(previous_); }

bool LogCapture::Contains(const std::string& text) const {
  for (auto& l : lines)
    if (l.find(text) != std::string::npos) return true;
  return false;
}

void WorldTest::SetUp() {
  World::Get().Reset();
  Input::Reset();
  Prefs::Install(PrefsStore::OpenInMemory());
  auto a = std::make_unique<RecordingAdNetwork>();
  // The raw pointer is taken before ownership moves away, so the test can still read the recorded
  // calls.
  ads = a.get();
  Ads::Install(std::move(a));
  auto w = std::make_unique<RecordingWebOpener>();
  web = w.get();
  WebPages::Install(std::move(w));
  Analytics::Clear();
  SceneFile::SetContentDir(build::ContentDir());
  BootEngine();
  Clocks::Install(nullptr);
  RewardedVideos::Install(std::make_unique<ScriptedVideoService>());
  for (auto reset : StateResets()) reset();
}

void WorldTest::TearDown() {
  World::Get().Reset();
  Input::Reset();
}

void WorldTest::Frames(int n) {
  // The step is fixed rather than measured, which makes timings repeatable: Seconds(0.25) is 15
  // frames.
  for (int i = 0; i < n; ++i) Runner::Frame(1.0f / 60.0f);
}

void WorldTest::LoadText(const std::string& json) {
  std::string err;
  // This result is only checked, so that bad text fails with its own error; the world loads from
  // the file written below.
  auto staged = SceneFile::BuildFromText(json, "test.json", err);
  ASSERT_TRUE(staged) << err;
  // One folder per process: ctest runs tests side by side.
  std::string dir = ::testing::TempDir() + "/ts_scenes_" + std::to_string(::getpid());
  std::filesystem::create_directories(dir);
  std::string path = dir + "/ts_test_scene.json";
  FILE* f = std::fopen(path.c_str(), "w");
  ASSERT_TRUE(f);
  std::fputs(json.c_str(), f);
  std::fclose(f);
  ASSERT_TRUE(World::Get().LoadSceneNow(path, &err)) << err;
}

void WorldTest::LoadScene(const std::string& name) {
  std::string err;
  ASSERT_TRUE(World::Get().LoadSceneNow(name, &err)) << err;
}

std::string WorldTest::TempPath(const std::string& name) {
  std::string dir = ::testing::TempDir() + "/ts_tmp_" + std::to_string(::getpid());
  std::filesystem::create_directories(dir);
  return dir + "/" + name;
}

int WorldTest::Script(const std::string& text, std::string* out, std::string* err) {
  std::ostringstream o, e;
  Runner r(o, e);
  int rc = r.Run(text, "test-script");
  if (out) *out = o.str();
  if (err) *err = e.str();
  return rc;
}

}  // namespace ts::test
