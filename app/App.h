#pragma once

#include <string>

namespace trackside {

struct Options {
  bool headless = false;
  bool verbose = false;
  bool fullscreen = false;
  bool demo = false;
  std::string dataDir;
  std::string scene;
  std::string script;
  std::string contentDir;
  std::string feedUrl;  ///< the promotion feed's address instead of the build setting's
  std::string feedCa;   ///< extra certificate authority (PEM) trusted for downloads
};

int RunApp(const Options& opt);
/// Sets up the store, scene loading and services shared by every mode.
bool InitGame(const Options& opt, std::string& err);
int RunHeadless(const Options& opt);
/// Opens the window; returns -1 when no window can be had (the caller falls back).
int RunWindowed(const Options& opt);

}  // namespace trackside
