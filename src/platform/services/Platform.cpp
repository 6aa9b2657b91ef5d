/*
 * Decides whether a web address may be opened and hands it to the installed opener. WebPages::Open
 * forwards to that opener, and both openers here run IsOpenableWebAddress themselves before doing
 * anything else, so a direct call gets the same check. After it, one starts a child process and
 * the other only records the address.
 */
#include "platform/services/Platform.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <vector>

#include "platform/engine/Log.h"

extern char** environ;

namespace ts {

namespace {
// Next code point of valid UTF-8 at `i` (advanced past it); false on a bad sequence.
bool NextCodePoint(const std::string& s, size_t& i, unsigned& cp) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  // The lead byte gives the sequence length. 0xc0 and 0xc1 could only begin overlong forms, bytes
  // from 0xf5 up would pass 0x10ffff, and a stray continuation byte cannot lead; these get 0.
  size_t n = c < 0x80 ? 1 : c >= 0xc2 && c < 0xe0 ? 2 : c >= 0xe0 && c < 0xf0 ? 3 : c >= 0xf0 && c < 0xf5 ? 4 : 0;
  if (n == 0 || i + n > s.size()) return false;
  // Keeps the lead byte's payload bits; each later byte adds six. E2 82 AC goes 0x2, 0x82, 0x20ac.
  cp = n == 1 ? c : n == 2 ? c & 0x1f : n == 3 ? c & 0x0f : c & 0x07;
  for (size_t k = 1; k < n; ++k) {
    unsigned char d = static_cast<unsigned char>(s[i + k]);
    if ((d & 0xc0) != 0x80) return false;
    cp = (cp << 6) | (d & 0x3f);
  }
  // Refuses values written longer than needed, surrogates and values past the Unicode range.
  // Two-byte forms need no overlong test, as their lead starts at 0xc2.
  if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10ffff)) || (cp >= 0xd800 && cp <= 0xdfff))
    return false;
  // The index moves only on success, by at least one byte, so the caller's loop ends.
  i += n;
  return true;
}

// Characters that change how an address reads without being seen: controls
// (C0, DEL, C1) and the marks that reorder text.
bool Invisible(unsigned cp) {
  return cp < 0x20 || (cp >= 0x7f && cp < 0xa0) || cp == 0x061c || cp == 0x200e || cp == 0x200f ||
         (cp >= 0x202a && cp <= 0x202e) || (cp >= 0x2066 && cp <= 0x2069);
}

// host[:port], where host is a name of letters, digits, '-' and '.', or [IPv6].
bool PlainAuthority(const std::string& a) {
  if (a.empty() || a.find('@') != std::string::npos) return false;  // userinfo hides the real host
  size_t hostEnd = a.size();
  if (a[0] == '[') {
    hostEnd = a.find(']');
    if (hostEnd == std::string::npos || hostEnd == 1) return false;
    for (size_t i = 1; i < hostEnd; ++i)
      if (!std::isxdigit(static_cast<unsigned char>(a[i])) && a[i] != ':' && a[i] != '.') return false;
    // Steps past the bracket, so in both branches hostEnd is the index just after the host, where
    // a port may begin.
    ++hostEnd;
  } else {
    size_t colon = a.find(':');
    hostEnd = colon == std::string::npos ? a.size() : colon;
    if (hostEnd == 0 || a[0] == '.' || a[0] == '-') return false;
    for (size_t i = 0; i < hostEnd; ++i)
      if (!std::isalnum(static_cast<unsigned char>(a[i])) && a[i] != '-' && a[i] != '.') return false;
  }
  if (hostEnd == a.size()) return true;
  // A colon needs one to five digits after it, which also keeps port far from overflow. In
  // "host:8080" hostEnd is 4 and 9 - 4 - 1 = 4 digits remain.
  if (a[hostEnd] != ':' || hostEnd + 1 == a.size() || a.size() - hostEnd - 1 > 5) return false;
  long port = 0;
  for (size_t i = hostEnd + 1; i < a.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(a[i]))) return false;
    port = port * 10 + (a[i] - '0');
  }
  return port >= 1 && port <= 65535;
}
}  // namespace

bool IsOpenableWebAddress(const std::string& url) {
  if (url.size() >= 4096) return false;
  std::string lower;
  for (char c : url.substr(0, 8)) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // The scheme matches in either case, since a lowered copy is compared; rest is the index of the
  // first byte after it, and 0 means neither scheme matched.
  size_t rest = lower.rfind("https://", 0) == 0 ? 8 : lower.rfind("http://", 0) == 0 ? 7 : 0;
  if (rest == 0) return false;
  // Walks the whole address, path and query included, not just the host.
  for (size_t i = 0; i < url.size();) {
    unsigned cp = 0;
    if (!NextCodePoint(url, i, cp) || Invisible(cp)) return false;
  }
  size_t end = url.find_first_of("/?#", rest);
  return PlainAuthority(url.substr(rest, end == std::string::npos ? std::string::npos : end - rest));
}

bool XdgWebOpener::Open(const std::string& url) {
  if (!IsOpenableWebAddress(url)) {
    LogWarning("web", "refused to open \"" + Excerpt(url) + "\": only http and https addresses are opened");
    return false;
  }
  // The address is one argv entry: no shell ever sees it.
  std::string prog = program;
  char* argv[] = {prog.data(), const_cast<char*>(url.c_str()), nullptr};
  pid_t pid = 0;
  // Looks the program up in PATH and returns the error number itself, so zero means success.
  int rc = posix_spawnp(&pid, prog.c_str(), nullptr, nullptr, argv, environ);
  if (rc != 0) {
    LogWarning("web", "could not start " + prog + " for " + Excerpt(url));
    return false;
  }
  // Reap finished openers without ever blocking the game loop.
  static std::vector<pid_t> running;
  running.push_back(pid);
  for (size_t i = 0; i < running.size();) {
    int status = 0;
    // Zero means still running. The child's pid (now reaped) or -1 (nothing to wait for) drops the
    // entry; a child that ends later is collected by a following Open.
    if (waitpid(running[i], &status, WNOHANG) != 0) running.erase(running.begin() + static_cast<long>(i));
    else ++i;
  }
  return true;
}

bool HeadlessWebOpener::Open(const std::string& url) {
  if (!IsOpenableWebAddress(url)) {
    LogWarning("web", "refused to open \"" + Excerpt(url) + "\": only http and https addresses are opened");
    return false;
  }
  LogInfo("web", "headless run: not opening " + Excerpt(url));
  // Refused addresses returned earlier, so this list holds only those that passed.
  opened.push_back(url);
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
void Install(std::unique_ptr<WebOpener> opener) {
  Slot() = opener ? std::move(opener) : std::make_unique<XdgWebOpener>();
}
bool Open(const std::string& url) { return Get().Open(url); }
}  // namespace WebPages

}  // namespace ts
