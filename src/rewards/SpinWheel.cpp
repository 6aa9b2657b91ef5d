/*
 * Draws a prize segment, turns the wheel to it and pays the prize. DoSpin picks the segment and
 * the number of turns, starts SpinTheWheel and marks the day's spin as used; the sequence eases
 * the wheel round and hands over to Settle, which pays through GivePrize. spinning_ guards that
 * path: it blocks a second spin and lets Settle pay once, whether the turn ran out or the panel
 * closed. SpinDone in Prefs holds the allowance, and only "no" permits a spin. The free-spin
 * segment and a completed video both write "no" again.
 */
#include "rewards/SpinWheel.h"

#include <cmath>

#include "core/GameEnums.h"
#include "core/GameManager.h"
#include "platform/engine/ReflectionBuilder.h"
#include "platform/input/Input.h"
#include "platform/math/Random.h"
#include "platform/services/RewardedVideo.h"
#include "platform/store/Prefs.h"
#include "rewards/RewardBadge.h"
#include "rewards/VideoAdsController.h"

namespace ts {

TS_REFLECT(SpinWheel) {
  c.Field("prize", &SpinWheel::prize);
  c.Field("animationCurves", &SpinWheel::animationCurves);
  c.Field("itemNumber", &SpinWheel::itemNumber);
  c.Field("isTesting", &SpinWheel::isTesting);
  c.Field("NoSpinLeft", &SpinWheel::NoSpinLeft);
  c.Field("videosNotAvailable", &SpinWheel::videosNotAvailable);
  c.Field("segmentLabels", &SpinWheel::segmentLabels);
  c.Field("labelRadius", &SpinWheel::labelRadius);
  c.Field("fixedTurns", &SpinWheel::fixedTurns);
  c.Method("CheckForNoSpinLeft", &SpinWheel::CheckForNoSpinLeft);
  c.Method("DoSpin", &SpinWheel::DoSpin);
  c.Method("GivePrize", &SpinWheel::GivePrize);
  c.Method("ShowRewardedVideo", &SpinWheel::ShowRewardedVideo);
}

// Read-only views of the working state, for scripts ("/...:SpinWheel.spinning").
static const bool kWheelState = [] {
  auto add = [](const char* name, auto get) {
    FieldInfo f;
    f.name = name;
    f.typeName = "float";
    f.get = [get](const Component* c, RefCodec& codec, json& out) {
      auto v = get(*static_cast<const SpinWheel*>(c));
      FieldTraits<decltype(v)>::Get(v, codec, out);
    };
    // name is captured as a bare pointer, which holds because the callers below pass string
    // literals.
    f.set = [name](Component*, const json&, RefCodec&, std::string& err) {
      err = std::string("SpinWheel.") + name + " is the wheel's own state, not set";
      return false;
    };
    SpinWheel::StaticClass().fields.push_back(std::move(f));
  };
  add("spinning", [](const SpinWheel& w) { return w.spinning(); });
  add("anglePerItem", [](const SpinWheel& w) { return w.anglePerItem(); });
  add("randomTime", [](const SpinWheel& w) { return w.randomTime(); });
  add("angle", [](const SpinWheel& w) { return w.Angle(); });
  return true;
}();

namespace {
struct NamedCurve {
  const char* name;
  float (*fn)(float);
};
// Every curve runs from 0 to 1 and never goes back, so the wheel only turns forward.
constexpr NamedCurve kCurves[] = {
    {"easeOutQuad", [](float t) { return 1 - (1 - t) * (1 - t); }},
    {"easeOutCubic", [](float t) { return 1 - std::pow(1 - t, 3.0f); }},
    {"easeOutQuart", [](float t) { return 1 - std::pow(1 - t, 4.0f); }},
    {"easeOutQuint", [](float t) { return 1 - std::pow(1 - t, 5.0f); }},
    {"easeOutSine", [](float t) { return std::sin(t * kPi * 0.5f); }},
    {"easeOutCirc", [](float t) { return std::sqrt(1 - (1 - t) * (1 - t)); }},
};

float Wrap360(float a) {
  // fmod keeps the sign, so -90 stays -90 and becomes 270 below. A tiny negative can round up to
  // exactly 360 when 360 is added, and the last test turns that into 0 to keep the result under
  // 360.
  a = std::fmod(a, 360.0f);
  if (a < 0) a += 360;
  return a >= 360 ? 0 : a;
}
}  // namespace

bool SpinWheel::KnownCurve(const std::string& name) {
  for (auto& c : kCurves)
    if (name == c.name) return true;
  return false;
}

float SpinWheel::Curve(const std::string& name, float t) {
  // Without the clamp, a t below 0 would put a negative number under easeOutCirc's square root.
  t = t < 0 ? 0 : t > 1 ? 1 : t;
  for (auto& c : kCurves)
    if (name == c.name) return c.fn(t);
  // An unknown name, or the empty one used when no curves are listed, eases with easeOutCubic.
  return kCurves[1].fn(t);
}

float SpinWheel::Angle() const { return Wrap360(transform().localEulerAngles().z); }

void SpinWheel::SetAngle(float degrees) {
  transform().SetLocalEulerAngles({0, 0, Wrap360(degrees)});
  // The labels get the unwrapped angle, which is the same to sine and cosine. They are moved and
  // not rotated, so their text stays upright.
  PlaceLabels(degrees);
}

void SpinWheel::PlaceLabels(float degrees) {
  // Segment k sits at 90 - k x anglePerItem in the wheel's frame (segment 0
  // under the pointer at the top), so a turn of k x anglePerItem brings it up.
  for (size_t k = 0; k < segmentLabels.size(); ++k) {
    if (!segmentLabels[k]) continue;
    // With six prizes a segment is 60 degrees, so label 1 rests at 30; after a turn of 60 it
    // stands at 90, under the pointer.
    float a = (90 - anglePerItem_ * static_cast<float>(k) + degrees) * kDeg2Rad;
    // The centre is the wheel's position within its parent, so a label needs the same parent frame
    // to circle the wheel properly.
    Vec3 p = transform().localPosition;
    segmentLabels[k]->localPosition = {p.x + labelRadius * std::cos(a), p.y + labelRadius * std::sin(a), 0};
  }
}

void SpinWheel::Start() {
  spinning_ = false;
  // Whole-number division, as the segment art is laid out.
  anglePerItem_ = prize.empty() ? 0 : static_cast<float>(360 / static_cast<int>(prize.size()));
  if (prize.empty()) LogError("wheel", gameObject().Path() + ": no prizes on the wheel");
  for (auto& name : animationCurves)
    if (!KnownCurve(name)) LogError("wheel", gameObject().Path() + ": unknown easing curve \"" + name + "\"");
  // Needs anglePerItem_ from above; with it still 0, every label would land on the same spot.
  PlaceLabels(Angle());
  CheckForNoSpinLeft();
}

void SpinWheel::Update() {
  // The space bar is the spin button, with the same once-a-day rule: a free
  // spin from the keyboard would hand out unlimited prizes.
  if (Input::GetKeyDown("space") && !spinning_) DoSpin();
}

void SpinWheel::OnDisable() {
  // The panel closed mid-turn: the spin was already spent, so the prize must
  // not be lost with the animation.
  if (!spinning_) return;
  // Settling first clears spinning_, so even if the sequence ran again its loop would end and its
  // own Settle would return without paying.
  Settle();
  StopSequence(spin_);
}

void SpinWheel::CheckForNoSpinLeft() {
  if (NoSpinLeft) NoSpinLeft->SetActive(Prefs::GetString(GameEnums::SpinDone) == "yes");
}

void SpinWheel::DoSpin() {
  CheckForNoSpinLeft();
  if (spinning_ || Prefs::GetString(GameEnums::SpinDone) != "no" || prize.empty()) return;
  randomTime_ = fixedTurns == 1 || fixedTurns == 2 ? fixedTurns : Random::Range(1, 2);
  if (!isTesting) itemNumber = Random::Range(0, static_cast<int>(prize.size()) - 1);
  // Example: item 2 of six with two turns takes 10 seconds and aims at 60 x 2 + 720 = 840 degrees,
  // which wraps to 120, the place of segment 2.
  spin_ = StartSequence(SpinTheWheel(5.0f * randomTime_, anglePerItem_ * itemNumber + 360.0f * randomTime_));
  // Spent when the wheel starts, not when it stops, so the free-spin prize can write "no"
  // afterwards without being overwritten.
  Prefs::SetString(GameEnums::SpinDone, "yes");
  RewardBadge::Changed();
}

Sequence SpinWheel::SpinTheWheel(float time, float maxAngle) {
  spinning_ = true;
  double timer = 0;  // a float sum of 600 frame times can fall short of 10 s
  float startAngle = Angle();
  // Kept in a member so that Settle can jump to the end when OnDisable cuts the turn short.
  targetAngle_ = maxAngle;
  // The target is absolute, so the angle the wheel already stands at comes off the distance: from
  // 120 to 420 it travels 300. The start is under 360 and the target at least 360, so the distance
  // stays positive.
  maxAngle = maxAngle - startAngle;
  const std::string curve =
      animationCurves.empty()
          ? ""
          : animationCurves[static_cast<size_t>(Random::Range(0, static_cast<int>(animationCurves.size()) - 1))];
  while (spinning_ && timer < time) {
    // The angle is set before the timer moves on, so the last frame drawn falls short of the full
    // time. Settle supplies the exact resting angle.
    SetAngle(startAngle + maxAngle * Curve(curve, static_cast<float>(timer / time)));
    timer += Time::deltaTime;
    co_await WaitFrame();
  }
  Settle();
}

void SpinWheel::Settle() {
  if (!spinning_) return;  // settled already (the panel closed mid-turn)
  SetAngle(targetAngle_);
  // Cleared before paying, so a call that comes back into Settle stops at the guard instead of
  // paying again.
  spinning_ = false;
  GivePrize();
}

void SpinWheel::GivePrize() {
  GameManager* gm = GameManager::Instance();
  // The payout goes by segment number; the values in prize are not read here, only their count
  // matters to the wheel. Reordering the segment art means reordering these cases, and segments
  // from 6 up pay nothing.
  switch (itemNumber) {
    case 0:
      Prefs::SetString(GameEnums::SpinDone, "no");
      RewardBadge::Changed();
      LogInfo("wheel", "Free Spin");
      break;
    case 1:
      if (gm) gm->AddCoins(5000);
      LogInfo("wheel", "got $5000");
      break;
    case 2:
      if (gm) gm->AddBars(2);
      LogInfo("wheel", "got bar 2");
      break;
    case 3:
      if (gm) gm->AddCoins(1000);
      LogInfo("wheel", "got $1000");
      break;
    case 4:
      if (gm) gm->AddBars(5);
      LogInfo("wheel", "got bar 5");
      break;
    case 5: LogInfo("wheel", "got no reward"); break;
    default: break;
  }
}

void SpinWheel::ShowRewardedVideo() {
  if (spinning_) return;
  Ref<SpinWheel> self = this;
  VideoAdsController::PlayRewarded("wheel", [self](VideoResult r) {
    SpinWheel* w = self.get();
    if (!w) return;
    if (r == VideoResult::Completed) {
      // This restores a flag and does not start the wheel. Two videos watched before a spin still
      // give one spin.
      Prefs::SetString(GameEnums::SpinDone, "no");
      RewardBadge::Changed();
      w->CheckForNoSpinLeft();
    } else if (w->videosNotAvailable) {
      w->videosNotAvailable->SetActive(true);
      // Stops the earlier timer so that it cannot hide a message shown again within its 2.5
      // seconds.
      w->StopSequence(w->message_);
      w->message_ = w->StartSequence(w->HideVideoMessage());
    }
  });
}

Sequence SpinWheel::HideVideoMessage() {
  co_await WaitRealSeconds(2.5f);
  if (videosNotAvailable) videosNotAvailable->SetActive(false);
}

}  // namespace ts
