/*
 * Compares the game's coin total with the one remembered from the last frame, so code that pays or
 * charges coins need not report here. A difference is shown as a signed figure and, while the
 * level is still running, added to the earned or lost tally. The first frame that finds a result
 * pop-up active writes the tallies into it, and from then on they stay frozen.
 */
#include "driving/CoinFeedback.h"

#include <cstdio>

#include "core/GameManager.h"
#include "driving/LevelManager.h"
#include "driving/TrainController.h"
#include "platform/engine/ReflectionBuilder.h"

namespace ts {

TS_REFLECT(CoinFeedback) {
  c.Field("delta", &CoinFeedback::delta);
  c.Field("deltaSeconds", &CoinFeedback::deltaSeconds);
  c.Field("lcBreakdown", &CoinFeedback::lcBreakdown);
  c.Field("lfReason", &CoinFeedback::lfReason);
  c.Field("lfBreakdown", &CoinFeedback::lfBreakdown);
  c.Field("gain", &CoinFeedback::gain);
  c.Field("loss", &CoinFeedback::loss);
  c.Field("earned", &CoinFeedback::earned);
  c.Field("lost", &CoinFeedback::lost);
}

namespace {

// U+2212, the true minus: the figure reads as a loss at a glance.
constexpr const char* kMinus = "\xE2\x88\x92";

std::string Signed(int n) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%s%d", n < 0 ? kMinus : "+", n < 0 ? -n : n);
  return buf;
}

}  // namespace

void CoinFeedback::Start() {
  // Starting from the current total keeps coins brought into the level from showing up as a
  // change.
  if (GameManager::instance) last_ = GameManager::instance->totalCoins;
  if (delta) delta->text = " ";
}

void CoinFeedback::ShowDelta(int change) {
  if (!delta) return;
  delta->text = Signed(change);
  delta->color = change < 0 ? loss : gain;
  deltaLeft_ = deltaSeconds;
}

void CoinFeedback::Update() {
  GameManager* gm = GameManager::instance.get();
  TrainController* tc = TrainController::instance.get();
  if (!gm || !tc) return;
  const int now = gm->totalCoins;
  // Changes within one frame merge: +100 and -100 together leave nothing to show or tally.
  if (now != last_) {
    const int change = now - last_;
    // Changes after the end are the result's own (the completion reward).
    const bool ending =
        gm->isGameOver || (tc->LC_PopUp && tc->LC_PopUp->activeSelf()) || (tc->LF_PopUp && tc->LF_PopUp->activeSelf());
    // Both tallies grow as positive amounts: a change of -100 adds 100 to lost, and the sign
    // returns through Signed(-lost).
    if (!resultShown_ && !ending) (change > 0 ? earned : lost) += change > 0 ? change : -change;
    ShowDelta(change);
    last_ = now;
  }
  if (deltaLeft_ > 0) {
    deltaLeft_ -= Time::deltaTime;
    if (deltaLeft_ <= 0 && delta) delta->text = " ";
  }
  if (resultShown_) return;
  char buf[128];
  // Signed(0) gives "+0", which would look like a gain under penalties, hence the plain "0".
  const std::string horn = Signed(earned), penalties = lost ? Signed(-lost) : std::string("0");
  if (tc->LC_PopUp && tc->LC_PopUp->activeSelf()) {
    resultShown_ = true;
    std::snprintf(buf, sizeof buf, "Reward +1000   Horn %s   Penalties %s", horn.c_str(), penalties.c_str());
    if (lcBreakdown) lcBreakdown->text = buf;
  } else if (tc->LF_PopUp && tc->LF_PopUp->activeSelf()) {
    resultShown_ = true;
    // The clock is the only failure that leaves no time; every other one is a contact.
    const bool timeUp = LevelManager::instance && LevelManager::instance->temp_time <= 0;
    if (lfReason) lfReason->text = timeUp ? "Time's Up!" : "You Crashed!";
    std::snprintf(buf, sizeof buf, "Horn %s   Penalties %s", horn.c_str(), penalties.c_str());
    if (lfBreakdown) lfBreakdown->text = buf;
  }
}

}  // namespace ts
