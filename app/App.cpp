#include "app/App.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "platform/engine/Engine.h"
#include "platform/runner/Runner.h"
#include "platform/scene/SceneFile.h"
#include "platform/store/Prefs.h"
#include "platform/tween/Tween.h"
#include "platform/widgets/Widgets.h"

namespace trackside {

using namespace ts;

bool InitGame(const Options& opt, std::string& err) {
  SetLogVerbose(opt.verbose);
  std::string dir = opt.dataDir.empty() ? DefaultDataDir() : opt.dataDir;
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  auto store = PrefsStore::Open(dir + "/prefs.db", &err);
  if (!store) return false;
  Prefs::Install(std::move(store));
  if (!opt.contentDir.empty()) SceneFile::SetContentDir(opt.contentDir);
  SceneFile::Install();
  // Engine systems take part in every frame from the start.
  UiSystem::Get();
  Tweens::Get();
  return true;
}

namespace {
const char* kDemoScript = R"(# The demo: app start, the loading screen, the menu.
echo Trackside headless demo
print scene
seconds 4.5
print scene
print GameManager.instance.totalCoins
print prefs.TRAINS
)";
}

int RunHeadless(const Options& opt) {
  std::string err;
  if (!InitGame(opt, err)) {
    std::cerr << "trackside: " << err << "\n";
    return 2;
  }
  std::string first = opt.scene.empty() ? "Loading" : opt.scene;
  if (!World::Get().LoadSceneNow(first, &err)) {
    std::cerr << "trackside: " << err << "\n";
    return 2;
  }
  std::string text, name = "demo";
  if (!opt.script.empty()) {
    if (opt.script == "-") {
      std::stringstream ss;
      ss << std::cin.rdbuf();
      text = ss.str();
      name = "stdin";
    } else {
      std::ifstream in(opt.script);
      if (!in) {
        std::cerr << "trackside: cannot read script " << opt.script << "\n";
        return 2;
      }
      std::stringstream ss;
      ss << in.rdbuf();
      text = ss.str();
      name = opt.script;
    }
  } else {
    text = kDemoScript;
  }
  Runner runner(std::cout, std::cerr);
  int rc = runner.Run(text, name);
  World::Get().Reset();
  return rc;
}

int RunApp(const Options& opt) {
  if (!opt.headless) {
    int rc = RunWindowed(opt);
    if (rc >= 0) return rc;
    std::cerr << "trackside: no window could be opened; running the headless demo instead\n";
  }
  return RunHeadless(opt);
}

}  // namespace trackside
