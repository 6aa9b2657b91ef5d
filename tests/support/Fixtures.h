// Test fixtures: a clean world, an in-memory store and recording services
// for every test, and one-line helpers to build a scene and run frames.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/runner/Runner.h"
#include "platform/scene/SceneFile.h"
#include "platform/services/Ads.h"
#include "platform/services/Platform.h"
#include "platform/store/Prefs.h"
#include "support/Doubles.h"

namespace ts::test {

/// Collects log lines (and keeps them off the console) while alive.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  bool Contains(const std::string& text) const;
  std::vector<std::string> lines;

 private:
  LogSink previous_;
};

/// Adds a reset of a test program's own static state (the game's globals,
/// say), run at the end of every WorldTest::SetUp, after the engine's.
void AddStateReset(void (*reset)());

class WorldTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  /// Runs `n` frames of 1/60 s.
  void Frames(int n);
  void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
  /// Loads a scene from JSON text; fails the test on a load error.
  void LoadText(const std::string& json);
  /// Loads a content scene by name.
  void LoadScene(const std::string& name);
  /// A file path private to this test process.
  static std::string TempPath(const std::string& name);
  /// Runs a runner script against the current world; returns its exit code.
  int Script(const std::string& text, std::string* out = nullptr, std::string* err = nullptr);

  RecordingAdNetwork* ads = nullptr;
  RecordingWebOpener* web = nullptr;
};

}  // namespace ts::test
