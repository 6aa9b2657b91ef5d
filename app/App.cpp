#include "app/App.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/Devices.h"
#include "platform/boot/Boot.h"
#include "platform/engine/Engine.h"
#include "platform/net/Http.h"
#include "platform/physics/Physics.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/render/scene/SceneRenderer.h"
#include "platform/runner/Runner.h"
#include "platform/scene/SceneFile.h"
#include "platform/services/Clock.h"
#include "platform/services/Platform.h"
#include "platform/services/RewardedVideo.h"
#include "platform/store/Prefs.h"
#include "platform/tween/Tween.h"
#include "platform/widgets/SaveWarning.h"
#include "platform/widgets/Widgets.h"

namespace trackside {

using namespace ts;

bool InitGame(const Options& opt, std::string& err) {
  SetLogVerbose(opt.verbose);
  std::string dir = opt.dataDir.empty() ? DefaultDataDir() : opt.dataDir;
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    err = "cannot create the data folder " + dir + ": " + ec.message();
    return false;
  }
  // One game per data folder, for the whole run: two games on one store would
  // each keep their own coins and the last to write would win.
  static std::unique_ptr<DataDirLock> folderLock;
  folderLock = DataDirLock::Acquire(dir, &err);
  if (!folderLock) return false;
  const std::string path = dir + "/prefs.db";
  auto store = PrefsStore::Open(path, &err);
  if (!store) {
    err = "the saved game cannot be used: " + err;
    return false;
  }
  if (store->readOnly()) {
    err = "the saved game " + path +
          " is read-only, so progress could not be saved; make it writable or start with --data-dir";
    return false;
  }
  Prefs::Install(std::move(store));
  SaveWarning::Get();
  if (!opt.contentDir.empty()) SceneFile::SetContentDir(opt.contentDir);
  if (!opt.feedCa.empty() && !std::ifstream(opt.feedCa)) {
    err = "cannot read the certificate authority file " + opt.feedCa;
    return false;
  }
  Urls::feedUrl = opt.feedUrl;
  // Headless runs stay off the network (and deterministic) unless pointed at a feed.
  if (!opt.headless || !opt.feedUrl.empty()) Http::Install(MakeCurlHttpClient({opt.feedCa}));
  Http::SetRealTimePacing(opt.headless && !opt.feedUrl.empty());
  BootEngine();
  return true;
}

namespace {
constexpr LocalDateTime kHeadlessClockStart{2027, 1, 4, 9, 0, 0};
// Things a staged load makes a frame in a headless run (a windowed run fills a
// few milliseconds instead), about what a desktop makes in that time.
constexpr int kHeadlessStagingCount = 8;
const char* kDemoScript = R"(# The demo: app start to a finished level, as a player would go.
echo == Trackside headless demo ==
until scene == "Menu" within 6
echo reached the menu after the loading screen
print GameManager.instance.totalCoins
frames 1
click PrivacyOK
click DailyClose
click Play
print scene
seconds 0.3
click playBtn
seconds 0.3
print scene
click Level1
until scene == "Level1" within 6
echo driving Level1 flat out...
frames 2
slider Throttle 1
until TrainManager.instance.speed >= 150 within 40
print time.game
print TrainManager.instance.speed
until /Trains/Train0:RailVehicle.odometer >= 2400 within 140
echo holding left through the junction
press LeftBtn
slider Throttle 0.4
until /Trains/Train0:RailVehicle.odometer >= 2620 within 60
release LeftBtn
until /Trains/Train0:RailVehicle.odometer >= 2770 within 60
echo braking into the end station
press BrakeBtn
until /GameController/LC_PopUp.active == true within 30
release BrakeBtn
print TrainController.instance.LC_Distance.text
print TrainController.instance.LC_TotalScore.text
print prefs.UnloackedLevelsCount
echo level complete
)";
}  // namespace

namespace {
constexpr size_t kMaxScriptBytes = 4 * 1024 * 1024;

// A script is a readable regular file of sensible size: a folder would read as
// an empty script that "passes", a device as one that never ends.
bool ReadScriptFile(const std::string& path, std::string& text, std::string& why) {
  std::error_code ec;
  auto st = std::filesystem::status(path, ec);
  if (ec || !std::filesystem::exists(st)) {
    why = "no such file";
    return false;
  }
  if (std::filesystem::is_directory(st)) {
    why = "it is a folder";
    return false;
  }
  if (!std::filesystem::is_regular_file(st)) {
    why = "it is not a regular file";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    why = "it cannot be opened";
    return false;
  }
  text.assign(kMaxScriptBytes + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  if (in.bad()) {
    why = "reading it failed";
    return false;
  }
  text.resize(static_cast<size_t>(in.gcount()));
  if (text.size() > kMaxScriptBytes) {
    why = "it is over the cap of " + std::to_string(kMaxScriptBytes) + " bytes";
    return false;
  }
  return true;
}
}  // namespace

int RunHeadless(const Options& optIn) {
  Options opt = optIn;
  std::string err;
  // The demo plays on a throwaway store: it must never touch a player's progress.
  std::string demoDir;
  if (opt.script.empty() && opt.dataDir.empty()) {
    char tmpl[] = "/tmp/trackside-demo-XXXXXX";
    if (char* d = mkdtemp(tmpl)) opt.dataDir = demoDir = d;
  }
  if (!InitGame(opt, err)) {
    std::cerr << "trackside: " << err << "\n";
    return 2;
  }
  StartAudio(true);
  // Headless runs are repeatable: a clock that stands still until a script
  // moves it, and videos that report what the script says.
  Clocks::Install(std::make_unique<ManualClock>(kHeadlessClockStart));
  RewardedVideos::Install(std::make_unique<ScriptedVideoService>());
  WebPages::Install(std::make_unique<HeadlessWebOpener>());
  std::string first = opt.scene.empty() ? "Loading" : opt.scene;
  if (!World::Get().LoadSceneNow(first, &err)) {
    std::cerr << "trackside: " << err << "\n";
    return 2;
  }
  std::string text, name = "demo";
  if (!opt.script.empty()) {
    if (opt.script == "-") {
      text.assign(kMaxScriptBytes + 1, '\0');
      std::cin.read(text.data(), static_cast<std::streamsize>(text.size()));
      text.resize(static_cast<size_t>(std::cin.gcount()));
      if (text.size() > kMaxScriptBytes) {
        std::cerr << "trackside: the script on standard input is over the cap of " << kMaxScriptBytes << " bytes\n";
        return 2;
      }
      name = "stdin";
    } else {
      std::string why;
      if (!ReadScriptFile(opt.script, text, why)) {
        std::cerr << "trackside: cannot read script " << Excerpt(opt.script) << ": " << why << "\n";
        return 2;
      }
      name = opt.script;
    }
  } else {
    text = kDemoScript;
  }
  // Screenshots need a GL context: a hidden window when a display exists.
  std::unique_ptr<render::Window> window;
  std::unique_ptr<render::Renderer> renderer;
  std::unique_ptr<SceneRenderer> scene;
  if (text.find("screenshot") != std::string::npos) {
    render::WindowDesc desc;
    desc.hidden = true;
    desc.vsync = false;
    window = render::Window::Create(desc, &err);
    if (window) renderer = render::Renderer::Create(&err);
    if (renderer) {
      ApplySettings(*renderer);
      scene = std::make_unique<SceneRenderer>(*renderer);
      // Counted, not timed: a staged load takes the same frames on every machine.
      scene->SetStagingCount(kHeadlessStagingCount);
      Runner::screenshot = [&](const std::string& file, std::string& e) {
        scene->Draw(Screen::width, Screen::height);
        return renderer->SaveScreenshot(file, &e);
      };
    } else {
      LogInfo("render", "no display for screenshots: " + err);
    }
  }
  Runner runner(std::cout, std::cerr);
  int rc = runner.Run(text, name);
  Runner::screenshot = nullptr;
  scene.reset();
  renderer.reset();
  window.reset();
  World::Get().Reset();
  Http::Install(nullptr);
  if (!demoDir.empty()) {
    Prefs::Install(PrefsStore::OpenInMemory());
    std::error_code ec;
    std::filesystem::remove_all(demoDir, ec);
  }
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
