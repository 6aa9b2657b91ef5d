/*
 * Keeps one controller alive across scenes and passes video requests to the service. Awake decides
 * which copy stays, while PlayRewarded is static and works without an instance. It wraps the
 * caller's callback so that only the first report gets through, and ShowAd takes the same path
 * with no callback.
 */
#include "rewards/VideoAdsController.h"

#include <memory>

#include "platform/engine/ReflectionBuilder.h"
#include "platform/services/Platform.h"

namespace ts {

TS_REFLECT(VideoAdsController) {
  c.Field("VideoAdID", &VideoAdsController::VideoAdID);
  c.Static("instance", &VideoAdsController::instance);
  c.Method("ShowAd", &VideoAdsController::ShowAd);
}

void VideoAdsController::Awake() {
  if (!instance) {
    instance = this;
  } else if (instance.get() != this) {
    // A reloaded scene brought another copy: the first one serves the whole run.
    Destroy(&gameObject());
    return;
  }
  if (VideoAdID.empty()) VideoAdID = Urls::VideoAdId();
  World::Get().DontDestroyOnLoad(&gameObject());
}

void VideoAdsController::ShowAd(std::string zone) { PlayRewarded(zone, nullptr); }

Sequence VideoAdsController::WaitForAd() {
  // The old scale is put back rather than 1, so a game that was already paused stays paused.
  float currentTimeScale = Time::timeScale;
  Time::timeScale = 0;
  co_await WaitFrame();
  Time::timeScale = currentTimeScale;
}

void VideoAdsController::PlayRewarded(const std::string& placement, RewardedVideoService::Done done) {
  // A service that reported twice must still pay once.
  auto reported = std::make_shared<bool>(false);
  RewardedVideos::Show(placement, [reported, placement, done = std::move(done)](VideoResult r) {
    if (*reported) {
      LogWarning("video", "\"" + placement + "\" reported twice; the second report is ignored");
      return;
    }
    *reported = true;
    LogInfo("video", "\"" + placement + "\" " + VideoResultName(r));
    if (done) done(r);
  });
}

}  // namespace ts
