// Small platform services: web pages, analytics, app quit.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/services/Analytics.h"

namespace ts {

/// Opens web pages in the desktop's browser. Only http and https addresses
/// are opened; anything else is refused and logged.
class WebOpener {
 public:
  virtual ~WebOpener() = default;
  /// True when the page was handed to the opener.
  virtual bool Open(const std::string& url) = 0;
};

/// Starts xdg-open with the address as its one argument (posix_spawn, never a shell).
class XdgWebOpener : public WebOpener {
 public:
  bool Open(const std::string& url) override;
  /// The program started (tests point it at a recorder).
  std::string program = "xdg-open";
};

/// The opener of headless runs: it starts nothing (a script tapping a web
/// button must never open a browser), logs each page it was asked for and
/// keeps its address for the script (`web.opened`), after the same check.
class HeadlessWebOpener : public WebOpener {
 public:
  bool Open(const std::string& url) override;
  std::vector<std::string> opened;
};

/// Address check shared by every opener.
bool IsOpenableWebAddress(const std::string& url);

namespace WebPages {
WebOpener& Get();
void Install(std::unique_ptr<WebOpener> opener);
bool Open(const std::string& url);
}  // namespace WebPages

/// Build-setting addresses (their values are in the generated BuildSettings source).
namespace Urls {
const char* Store();
const char* Privacy();
const char* Terms();
const char* Channel();
const char* FeedHost();
/// The feed's full address from the command line; empty means the build setting.
inline std::string feedUrl;
const char* VideoAdId();
}  // namespace Urls

}  // namespace ts
