#include "platform/services/Platform.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <vector>

#include "platform/engine/Log.h"

extern char** environ;

namespace ts {

bool IsOpenableWebAddress(const std::string& url) {
  std::string lower;
  for (char c : url.substr(0, 8)) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  bool scheme = lower.rfind("https://", 0) == 0 || lower.rfind("http://", 0) == 0;
  if (!scheme) return false;
  for (unsigned char c : url)
    if (c < 0x20 || c == 0x7f) return false;  // no control characters, no newlines
  return url.size() < 4096;
}

bool XdgWebOpener::Open(const std::string& url) {
  if (!IsOpenableWebAddress(url)) {
    LogWarning("web", "refused to open \"" + url + "\": only http and https addresses are opened");
    return false;
  }
  // The address is one argv entry: no shell ever sees it.
  std::string prog = program;
  char* argv[] = {prog.data(), const_cast<char*>(url.c_str()), nullptr};
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, prog.c_str(), nullptr, nullptr, argv, environ);
  if (rc != 0) {
    LogWarning("web", "could not start " + prog + " for " + url);
    return false;
  }
  // Reap finished openers without ever blocking the game loop.
  static std::vector<pid_t> running;
  running.push_back(pid);
  for (size_t i = 0; i < running.size();) {
    int status = 0;
    if (waitpid(running[i], &status, WNOHANG) != 0) running.erase(running.begin() + static_cast<long>(i));
    else ++i;
  }
  return true;
}

namespace WebPages {
namespace {
std::unique_ptr<WebOpener>& Slot() {
  static std::unique_ptr<WebOpener> o = std::make_unique<XdgWebOpener>();
  return o;
}
}  // namespace
WebOpener& Get() { return *Slot(); }
void Install(std::unique_ptr<WebOpener> opener) { Slot() = opener ? std::move(opener) : std::make_unique<XdgWebOpener>(); }
bool Open(const std::string& url) { return Get().Open(url); }
}  // namespace WebPages


}  // namespace ts
