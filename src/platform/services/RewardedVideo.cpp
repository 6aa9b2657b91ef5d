/*
 * Routes a request for a rewarded video to the installed service and brings back its result. The
 * scripted service answers inside Show, while the offline one hands the callback to a VideoScreen
 * that calls it later. Callers must therefore cope with done running before Show returns.
 */
#include "platform/services/RewardedVideo.h"

#include "platform/engine/Log.h"
#include "platform/services/VideoScreen.h"

namespace ts {

const char* VideoResultName(VideoResult r) {
  switch (r) {
    case VideoResult::Completed: return "completed";
    case VideoResult::Failed: return "failed";
    case VideoResult::NotAvailable: return "unavailable";
  }
  return "?";
}

bool ParseVideoResult(const std::string& text, VideoResult& out) {
  // Compares with VideoResultName, so both directions share one set of words; on no match out
  // keeps its value.
  for (VideoResult r : {VideoResult::Completed, VideoResult::Failed, VideoResult::NotAvailable})
    if (text == VideoResultName(r)) {
      out = r;
      return true;
    }
  return false;
}

void ScriptedVideoService::Show(const std::string& placement, Done done) {
  ++shown;
  lastPlacement = placement;
  VideoResult r = fallback;
  if (!next.empty()) {
    r = next.front();
    next.pop_front();
  }
  LogInfo("ads", "\"" + placement + "\": " + VideoResultName(r));
  // The callback runs last, after the queue and counters are updated, so it may call Show again.
  if (done) done(r);
}

void OfflineVideoService::Show(const std::string& placement, Done done) {
  // The request is answered at once and the video already showing plays on undisturbed.
  if (VideoScreen::Current()) {
    if (done) done(VideoResult::NotAvailable);
    return;
  }
  LogInfo("ads", "\"" + placement + "\": offline video screen");
  VideoScreen::Open(seconds, std::move(done));
}

bool OfflineVideoService::IsShowing() const { return VideoScreen::Current() != nullptr; }

namespace RewardedVideos {
namespace {
std::unique_ptr<RewardedVideoService>& Slot() {
  static std::unique_ptr<RewardedVideoService> s = std::make_unique<OfflineVideoService>();
  return s;
}
}  // namespace
RewardedVideoService& Get() { return *Slot(); }
void Install(std::unique_ptr<RewardedVideoService> service) {
  Slot() = service ? std::move(service) : std::make_unique<OfflineVideoService>();
}
ScriptedVideoService* Scripted() { return dynamic_cast<ScriptedVideoService*>(Slot().get()); }
}  // namespace RewardedVideos

}  // namespace ts
