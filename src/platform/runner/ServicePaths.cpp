/*
 * Lets a script read and write the clock, the rewarded video service and the list of opened web
 * pages through dotted text paths. Read and Write first test the prefix and return false for a
 * path outside "clock.", "video." and "web.", leaving ok and err untouched. Once a prefix matches
 * they return true, and ok tells whether the step worked, with the reason in err when it did not.
 * The state itself lives in the installed services, so a write lasts until the service is changed
 * or replaced.
 */
#include "platform/runner/ServicePaths.h"

#include <nlohmann/json.hpp>

#include "platform/services/Clock.h"
#include "platform/services/Platform.h"
#include "platform/services/RewardedVideo.h"

namespace ts::ServicePaths {

namespace {
bool Starts(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// Null means err is already filled, so callers only have to report the failure.
ScriptedVideoService* NeedScripted(std::string& err) {
  ScriptedVideoService* s = RewardedVideos::Scripted();
  if (!s) err = "the rewarded videos are not the scripted service (set video.service \"scripted\")";
  return s;
}

// Sets r for the caller only when the text names a known result; r may be used only after true.
bool ReadResult(const json& v, VideoResult& r, std::string& err) {
  if (v.is_string() && ParseVideoResult(v.get<std::string>(), r)) return true;
  err = "a video result is \"completed\", \"failed\" or \"unavailable\", not " + v.dump();
  return false;
}
}  // namespace

// Here ok starts true and each failing branch clears it, the reverse of Write. A path that can
// only be written, such as clock.advance, ends in the unknown path error.
bool Read(const std::string& path, json& out, std::string& err, bool& ok) {
  if (!Starts(path, "clock.") && !Starts(path, "video.") && !Starts(path, "web.")) return false;
  ok = true;
  if (path == "clock.now") {
    out = FormatLocalDateTime(Clocks::Now());
  } else if (path == "video.service") {
    out = RewardedVideos::Scripted() ? "scripted" : "offline";
  } else if (path == "video.shown" || path == "video.next" || path == "video.fallback") {
    ScriptedVideoService* s = NeedScripted(err);
    if (!s) {
      ok = false;
      return true;
    }
    if (path == "video.shown") {
      out = s->shown;
    } else if (path == "video.fallback") {
      out = VideoResultName(s->fallback);
    } else {
      out = json::array();
      // Lists the queue front to back without consuming it, so reading does not change what the
      // next video reports.
      for (VideoResult r : s->next) out.push_back(VideoResultName(r));
    }
  } else if (path == "web.opened") {
    // The cast gives null for another kind of opener, which has no list to read.
    auto* headless = dynamic_cast<HeadlessWebOpener*>(&WebPages::Get());
    if (!headless) {
      err = "web.opened is kept by the headless runs' web opener only";
      ok = false;
      return true;
    }
    out = headless->opened;
  } else {
    err = "unknown path \"" + path +
          "\" (clock.now, video.next, video.fallback, video.shown, video.service, "
          "web.opened)";
    ok = false;
  }
  return true;
}

// Here ok starts false and is set only at the end, so an early return after setting err counts as
// a failure.
bool Write(const std::string& path, const json& value, std::string& err, bool& ok) {
  if (!Starts(path, "clock.") && !Starts(path, "video.") && !Starts(path, "web.")) return false;
  ok = false;
  if (path == "clock.now") {
    LocalDateTime t;
    if (!value.is_string() || !ParseLocalDateTime(value.get<std::string>(), t)) {
      err = "clock.now takes \"YYYY-MM-DD HH:MM:SS\", not " + value.dump();
      return true;
    }
    // A manual clock already in place is moved; otherwise a new one replaces the installed clock.
    if (ManualClock* m = Clocks::Manual()) m->Set(t);
    else Clocks::Install(std::make_unique<ManualClock>(t));
  } else if (path == "clock.advance") {
    ManualClock* m = Clocks::Manual();
    if (!m) {
      err = "clock.advance needs a manual clock: set clock.now first";
      return true;
    }
    // Whole seconds, within a century either way.
    if (!value.is_number_integer() || value.get<int64_t>() > 3155760000LL || value.get<int64_t>() < -3155760000LL) {
      err = "clock.advance takes a whole number of seconds, not " + value.dump();
      return true;
    }
    m->Advance(value.get<int64_t>());
  } else if (path == "video.service") {
    std::string kind = value.is_string() ? value.get<std::string>() : "";
    // Installs a new object even when that kind is already in use.
    if (kind == "scripted") RewardedVideos::Install(std::make_unique<ScriptedVideoService>());
    else if (kind == "offline") RewardedVideos::Install(std::make_unique<OfflineVideoService>());
    else {
      err = "video.service is \"scripted\" or \"offline\", not " + value.dump();
      return true;
    }
  } else if (path == "video.next" || path == "video.fallback") {
    ScriptedVideoService* s = NeedScripted(err);
    VideoResult r;
    // The order matters: a missing service is reported before the value is looked at, and r has no
    // value until ReadResult succeeds.
    if (!s || !ReadResult(value, r, err)) return true;
    if (path == "video.next") s->next.push_back(r);
    else s->fallback = r;
  } else {
    err = "\"" + path + "\" cannot be written (clock.now, clock.advance, video.next, video.fallback, video.service)";
    return true;
  }
  ok = true;
  return true;
}

}  // namespace ts::ServicePaths
