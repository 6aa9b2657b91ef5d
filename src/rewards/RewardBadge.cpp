#include "rewards/RewardBadge.h"

#include <cmath>

#include "platform/engine/ReflectionBuilder.h"
#include "platform/store/Prefs.h"

namespace ts {

TS_REFLECT(RewardBadge) {
  c.Field("badge", &RewardBadge::badge);
  c.Field("key", &RewardBadge::key);
  c.Method("Refresh", &RewardBadge::Refresh);
}

TS_REFLECT(RewardPulse) {
  c.Field("amount", &RewardPulse::amount);
  c.Field("period", &RewardPulse::period);
}

void RewardBadge::OnEnable() { Refresh(); }

void RewardBadge::Update() {
  // At once after a change made here, and twice a second for any other writer.
  sinceRead_ += Time::unscaledDeltaTime;
  if (seen_ != revision_ || sinceRead_ >= 0.5f) Refresh();
}

void RewardBadge::Refresh() {
  seen_ = revision_;
  sinceRead_ = 0;
  // Only an explicit "no" waits: a day not yet begun (absent key) has nothing to give.
  if (badge) badge->SetActive(Prefs::GetString(key) == "no");
}

void RewardPulse::Update() {
  t_ += Time::unscaledDeltaTime;
  float beat = period > 0 ? 0.5f - 0.5f * std::cos(t_ / period * 2 * kPi) : 0;
  float s = 1 + amount * beat;
  transform().localScale = {s, s, 1};
}

void RewardPulse::OnDisable() {
  t_ = 0;
  transform().localScale = {1, 1, 1};
}

}  // namespace ts
