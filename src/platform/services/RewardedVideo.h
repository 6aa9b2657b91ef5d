// Rewarded videos: the game asks for one and learns, once, whether it was
// watched to the end, failed (or was closed early) or none was available.
// Windowed runs show an offline stand-in: a short in-game countdown screen
// with a close button. Headless runs and tests use a scripted service that
// reports whatever it was told to.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>

namespace ts {

enum class VideoResult { Completed, Failed, NotAvailable };
/// "completed", "failed", "unavailable".
const char* VideoResultName(VideoResult r);
bool ParseVideoResult(const std::string& text, VideoResult& out);

class RewardedVideoService {
 public:
  using Done = std::function<void(VideoResult)>;
  virtual ~RewardedVideoService() = default;
  /// Plays a video for `placement`; `done` is called exactly once, now or later.
  virtual void Show(const std::string& placement, Done done) = 0;
  /// True while a video is on screen.
  virtual bool IsShowing() const = 0;
};

/// Reports the queued results in order, then `fallback`, at once.
class ScriptedVideoService : public RewardedVideoService {
 public:
  std::deque<VideoResult> next;
  VideoResult fallback = VideoResult::Completed;
  int shown = 0;  ///< videos asked for
  std::string lastPlacement;
  void Show(const std::string& placement, Done done) override;
  bool IsShowing() const override { return false; }
};

/// The desktop stand-in: a countdown screen over the game, which stands
/// still meanwhile. Closing it early reports Failed; a second request while
/// one shows reports NotAvailable.
class OfflineVideoService : public RewardedVideoService {
 public:
  float seconds = 5;  ///< how long the stand-in plays, real time
  void Show(const std::string& placement, Done done) override;
  bool IsShowing() const override;
};

namespace RewardedVideos {
RewardedVideoService& Get();
/// Installs a service (null puts the offline one back).
void Install(std::unique_ptr<RewardedVideoService> service);
/// The installed service when it is the scripted one, else null.
ScriptedVideoService* Scripted();
inline void Show(const std::string& placement, RewardedVideoService::Done done) {
  Get().Show(placement, std::move(done));
}
}  // namespace RewardedVideos

}  // namespace ts
