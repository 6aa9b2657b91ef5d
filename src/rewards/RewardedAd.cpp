/*
 * Turns completed videos into rewards: one component adds coins at once, the other counts videos
 * in Prefs until a train is earned. Both go through PlayFor, which runs the owner's pay method on
 * completion and otherwise shows the owner's message until its HideMessage sequence takes it down.
 * The video label does not listen for changes; it polls the stored count.
 */
#include "rewards/RewardedAd.h"

#include "core/GameEnums.h"
#include "core/GameManager.h"
#include "platform/engine/ReflectionBuilder.h"
#include "platform/store/Prefs.h"
#include "platform/widgets/Widgets.h"
#include "rewards/VideoAdsController.h"

namespace ts {

TS_REFLECT(RewardedAd) {
  c.Field("notAvailable", &RewardedAd::notAvailable);
  c.Method("WatchVideoAd", &RewardedAd::WatchVideoAd);
  c.Method("GetRewardAd", &RewardedAd::GetRewardAd);
}

TS_REFLECT(WatchAdManager) {
  c.Field("_text", &WatchAdManager::_text);
  c.Field("notAvailable", &WatchAdManager::notAvailable);
  c.Method("CheckForVideoCount", &WatchAdManager::CheckForVideoCount);
  c.Method("WatchAdToUnlock", &WatchAdManager::WatchAdToUnlock);
}

namespace {
constexpr float kMessageSeconds = 2.5f;

// Runs `pay` once for a completed video; otherwise shows `message` for a while.
template <class C>
void PlayFor(C* owner, const char* placement, void (C::*pay)(), Ref<GameObject> C::*message, uint64_t C::*messageSeq,
             Sequence (C::*hide)()) {
  // The result can arrive after the owner is gone, so the callback holds a Ref and looks it up
  // again. If that comes back null, nothing is paid and no message is shown.
  Ref<C> self = owner;
  VideoAdsController::PlayRewarded(placement, [self, pay, message, messageSeq, hide](VideoResult r) {
    C* c = self.get();
    if (!c) return;
    // Payment does not ask whether the owner is active, so closing the panel during the video
    // costs no reward. The message does ask, because its timer is a sequence run on the owner.
    if (r == VideoResult::Completed) {
      (c->*pay)();
    } else if ((c->*message) && c->isActiveAndEnabled()) {
      (c->*message)->SetActive(true);
      // A second failure within the 2.5 seconds restarts the wait; otherwise the first timer would
      // hide the new message early.
      c->StopSequence(c->*messageSeq);
      c->*messageSeq = c->StartSequence((c->*hide)());
    }
  });
}
}  // namespace

void RewardedAd::WatchVideoAd() {
  PlayFor(this, "coins", &RewardedAd::GetRewardAd, &RewardedAd::notAvailable, &RewardedAd::message_,
          &RewardedAd::HideMessage);
}

void RewardedAd::GetRewardAd() {
  if (GameManager* gm = GameManager::Instance()) gm->AddCoins(kGift);
}

Sequence RewardedAd::HideMessage() {
  co_await WaitRealSeconds(kMessageSeconds);
  if (notAvailable) notAvailable->SetActive(false);
}

void WatchAdManager::Start() {
  if (!Prefs::HasKey(kVideoCount)) Prefs::SetInt(kVideoCount, 0);
}

void WatchAdManager::FixedUpdate() {
  // The store is read each step; the label is only rebuilt when the count moved.
  int count = Prefs::GetInt(kVideoCount);
  // shown_ starts at -1000000, so a count of 0 still draws the label on the first step. Without a
  // label shown_ stays as it was, and the text is built once one is set.
  if (count == shown_ || !_text) return;
  shown_ = count;
  // Not clamped: a fourth video shows -1, as the count is kept.
  _text->text = "Watch " + std::to_string(kVideosForTrain - count) + " video ads to unlock";
}

void WatchAdManager::CheckForVideoCount() {
  int count = Prefs::GetInt(kVideoCount) + 1;
  Prefs::SetInt(kVideoCount, count);
  // The third video takes the count from 2 to 3 and passes index 1. Later videos pass it again,
  // because the test is "at least" and the count is never reset here.
  if (count >= kVideosForTrain)
    if (GameManager* gm = GameManager::Instance()) gm->SetCurrentValueToDB(1, GAME_STATE::TRAIN_SELECTION);
}

void WatchAdManager::WatchAdToUnlock() {
  PlayFor(this, "unlock", &WatchAdManager::CheckForVideoCount, &WatchAdManager::notAvailable, &WatchAdManager::message_,
          &WatchAdManager::HideMessage);
}

Sequence WatchAdManager::HideMessage() {
  co_await WaitRealSeconds(kMessageSeconds);
  if (notAvailable) notAvailable->SetActive(false);
}

}  // namespace ts
