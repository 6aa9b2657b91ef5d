// The headless runner: scripts that load scenes, feed taps, touches and
// keys, advance time in exact 1/60 s frames, and read or check any field,
// widget or preference. The README documents the script language.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"

namespace ts {

class Runner {
 public:
  static constexpr float kFrameSeconds = 1.0f / 60.0f;

  /// One frame of the game: RunFrame (platform/engine/Loop.h), which the window runs too.
  static void Frame(float realDt);
  /// Saves a PNG of the current view; set when a renderer is available.
  static inline std::function<bool(const std::string& file, std::string& err)> screenshot;

  Runner(std::ostream& out, std::ostream& err) : out_(out), err_(err) {}
  /// Runs a script; returns the process exit code (0 all good, 1 failed
  /// expectations or steps, 2 an error stopped the run).
  int Run(const std::string& text, const std::string& fileName);

  // Paths, also used by tests and tools.
  bool Read(const std::string& path, json& out, std::string& err);
  bool Write(const std::string& path, const json& value, std::string& err);
  bool Call(const std::string& path, const std::vector<json>& args, std::string& err);
  /// "PATH = VALUE" formatting of a value.
  static std::string Format(const json& v);
  static bool Compare(const json& actual, const std::string& op, const json& wanted, std::string& err);

 private:
  friend struct RunnerStep;  // the steps, each in one place (Runner.cpp)
  struct Target {
    GameObject* obj = nullptr;
    Component* comp = nullptr;
    const ClassInfo* statics = nullptr;  // a static-holder class
  };
  bool ResolveHead(const std::string& path, Target& t, std::vector<std::string>& rest, std::string& err);
  bool Step(const std::vector<std::string>& tok, std::string& err);
  GameObject* FindNamed(const std::string& name) const;
  bool ClickLike(const std::string& name, bool press, bool release, std::string& err, bool sameFrame = false);
  int FreeFinger() const;

  std::ostream& out_;
  std::ostream& err_;
  std::vector<std::pair<std::string, int>> held_;  // pressed widgets and their fingers
  int line_ = 0;
  bool expectFailed_ = false;
  bool quit_ = false;
  std::string file_;
};

/// Splits a script line into tokens; "double quotes" keep spaces.
std::vector<std::string> TokenizeLine(const std::string& line, std::string& err);
/// A step argument as a value: JSON when it parses, else the text itself.
json ParseValue(const std::string& text);
/// The same, strictly: a number that does not fit a double, a text over the
/// length cap or nesting too deep is an error, not a text.
bool ParseValueChecked(const std::string& text, json& out, std::string& err);
/// Checks a step's arguments before anything runs: counts are whole numbers in
/// range, times finite and not negative, values readable. False with the reason.
bool CheckStepArguments(const std::vector<std::string>& tok, std::string& err);

/// Caps on what one step may ask for.
constexpr long kMaxScriptFrames = 10000000;  // about 46 hours of game time
constexpr double kMaxScriptSeconds = kMaxScriptFrames / 60.0;
constexpr double kMaxTimeScale = 100;

}  // namespace ts
