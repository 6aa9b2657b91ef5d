// trackside: the game in a window, or headless with a script.
//
//   trackside [--data-dir DIR] [--scene NAME|FILE] [--fullscreen]
//   trackside --headless [--data-dir DIR] [--scene NAME|FILE] [--script FILE|-] [--verbose]
//   either with [--feed-url URL] [--feed-ca FILE] (where the promotion feed comes from)
//
// Headless runs have no window and no audio device; every frame lasts
// exactly 1/60 s, so the same script always gives the same output.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/App.h"
#include "platform/engine/Log.h"

int main(int argc, char** argv) {
  trackside::Options opt;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto next = [&](const char* what) -> std::string {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "trackside: %s needs a value\n", what);
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--headless") opt.headless = true;
    else if (a == "--data-dir") opt.dataDir = next("--data-dir");
    else if (a == "--scene") opt.scene = next("--scene");
    else if (a == "--script") opt.script = next("--script");
    else if (a == "--verbose") opt.verbose = true;
    else if (a == "--fullscreen") opt.fullscreen = true;
    else if (a == "--demo") opt.demo = true;
    else if (a == "--content") opt.contentDir = next("--content");
    else if (a == "--feed-url") opt.feedUrl = next("--feed-url");
    else if (a == "--feed-ca") opt.feedCa = next("--feed-ca");
    else if (a == "-h" || a == "--help") {
      std::printf(
          "usage: trackside [--headless] [--data-dir DIR] [--scene NAME|FILE] [--script FILE|-]\n"
          "                 [--demo] [--verbose] [--fullscreen] [--feed-url URL] [--feed-ca FILE]\n");
      return 0;
    } else {
      std::fprintf(stderr, "trackside: unknown option %s (try --help)\n", a.c_str());
      return 2;
    }
  }
  int rc = trackside::RunApp(opt);
  // The GL and audio drivers leave threads of their own behind; skipping the
  // exit-time teardown avoids racing them (the store has committed every write).
  if (ts::DriverThreadsStarted()) {
    std::fflush(nullptr);
    _exit(rc);
  }
  return rc;
}
