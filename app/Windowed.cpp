// The game in a window: SDL2 + GLES3, touch, mouse and keyboard, real time.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <thread>

#include "app/App.h"
#include "app/Devices.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Loop.h"
#include "platform/math/Random.h"
#include "platform/net/Http.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/render/scene/SceneRenderer.h"
#include "platform/store/Prefs.h"
#include "ui/KeyboardControls.h"

namespace trackside {

using namespace ts;

int RunWindowed(const Options& opt) {
  std::string err;
  render::WindowDesc desc;
  auto window = render::Window::Create(desc, &err);
  if (!window) {
    std::cerr << "trackside: " << err << "\n";
    return -1;
  }
  auto renderer = render::Renderer::Create(&err);
  if (!renderer) {
    std::cerr << "trackside: " << err << "\n";
    return -1;
  }
  if (!InitGame(opt, err)) {
    std::cerr << "trackside: " << err << "\n";
    return ShowStartupError(*window, *renderer, err);
  }
  Random::SeedFromSystem();
  ApplySettings(*renderer);
  renderer->OneOverlayShaderUntilWarm(true);  // the loading screen's first frame, cold, builds one
  renderer->SetAutoRenderScale(true);         // a slow machine trades the 3D view's sharpness for its frame rate
  if (opt.fullscreen) window->SetFullscreen(true);
  SceneRenderer scene(*renderer);
  std::string first = opt.scene.empty() ? "Loading" : opt.scene;
  if (!World::Get().LoadSceneNow(first, &err)) {
    std::cerr << "trackside: " << err << "\n";
    return 2;
  }
  KeyboardControls& controls = KeyboardControls::Get();
  std::string dataDir = opt.dataDir.empty() ? DefaultDataDir() : opt.dataDir;
  int shots = 0;
  std::string pendingShot;
  bool mouseDown = false;
  using Tick = std::chrono::steady_clock;
  Tick::time_point last = Tick::now();
  bool running = true, presented = false;
  // A scene's first frames, timed for the log (a level after the loading screen
  // should show at once and run smoothly from there).
  uint64_t shownScene = World::Get().sceneSerial();
  int timedFrames = -1;
  double firstFramesMs[3] = {};
  render::WindowEvent ev;
  while (running && !World::Get().quitRequested()) {
    while (window->PollEvent(ev)) {
      using T = render::WindowEvent::Type;
      switch (ev.type) {
        case T::Quit: running = false; break;
        case T::FingerDown:
          Input::FeedTouch(static_cast<int>(ev.finger & 0x7fffffff), TouchPhase::Began, {ev.x, ev.y});
          break;
        case T::FingerMove:
          Input::FeedTouch(static_cast<int>(ev.finger & 0x7fffffff), TouchPhase::Moved, {ev.x, ev.y});
          break;
        case T::FingerUp:
          Input::FeedTouch(static_cast<int>(ev.finger & 0x7fffffff), TouchPhase::Ended, {ev.x, ev.y});
          break;
        case T::MouseDown:
          mouseDown = true;
          Input::FeedTouch(-1, TouchPhase::Began, {ev.x, ev.y});
          break;
        case T::MouseMove:
          if (mouseDown) Input::FeedTouch(-1, TouchPhase::Moved, {ev.x, ev.y});
          break;
        case T::MouseUp:
          mouseDown = false;
          Input::FeedTouch(-1, TouchPhase::Ended, {ev.x, ev.y});
          break;
        case T::KeyDown:
          if (ev.repeat) break;
          if (ev.key == "f11") {
            window->SetFullscreen(!window->fullscreen());
          } else if (ev.key == "f12") {
            // Saved from the next frame, before its swap: frames go straight to the window.
            pendingShot = dataDir + "/screenshot-" + std::to_string(++shots) + ".png";
          }
          Input::FeedKey(ev.key, true);
          break;
        case T::KeyUp: Input::FeedKey(ev.key, false); break;
        case T::FocusLost: controls.FocusLost(); break;
        case T::FocusGained: controls.FocusGained(); break;
        case T::Resized: break;
      }
    }
    // Minimised: the game goes on (a level is paused by the focus loss), but there
    // is nothing to draw into; keep the last screen size and spare the battery.
    const bool minimized = window->minimized();
    if (!minimized) {
      Screen::width = window->width();
      Screen::height = window->height();
    }
    Tick::time_point now = Tick::now();
    float dt = static_cast<float>(std::chrono::duration<double>(now - last).count());
    last = now;
    dt = std::clamp(dt, 0.0f, 0.1f);  // a stall must not fire a burst of physics steps
    RunFrame(dt);
    if (World::Get().sceneSerial() != shownScene) {
      shownScene = World::Get().sceneSerial();
      timedFrames = 0;
    }
    if (minimized) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      continue;
    }
    scene.Draw(Screen::width, Screen::height);
    if (!pendingShot.empty()) {
      if (renderer->SaveScreenshot(pendingShot, &err)) std::cout << "saved " << pendingShot << "\n";
      else std::cerr << "screenshot failed: " << err << "\n";
      pendingShot.clear();
    }
    window->Swap();
    if (timedFrames >= 0) {
      firstFramesMs[timedFrames++] = std::chrono::duration<double, std::milli>(Tick::now() - now).count();
      if (timedFrames == 3) {
        char line[160];
        std::snprintf(line, sizeof line, "scene %s shown: its first frames took %.1f, %.1f, %.1f ms",
                      World::Get().sceneName().c_str(), firstFramesMs[0], firstFramesMs[1], firstFramesMs[2]);
        LogInfo("app", line);
        timedFrames = -1;
      }
    }
    if (!presented) {
      presented = true;
      LogInfo("app", "first frame on screen");  // tools/startup-time.sh times the start to here
      // Opening the sound device takes a fifth of a second on some systems: the
      // loading screen shows first. Sounds started before it simply begin late.
      StartAudio(false);
    }
  }
  World::Get().Reset();
  Http::Install(nullptr);
  StopAudio();
  return 0;
}

}  // namespace trackside
