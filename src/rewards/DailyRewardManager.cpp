/*
 * Moves a stored day counter forward, pays that day's reward and draws the calendar from the
 * result. The day, the claim flag, the claim count and the last roll-over date live in Prefs, so
 * every method reads the store afresh instead of keeping copies. Start seeds the store on a first
 * run, then calls dayCheck before ShowReward so that the calendar draws the day just reached.
 * ClaimReward pays from the same table that RewardText describes. Changes to the claim and spin
 * flags are followed by RewardBadge::Changed, which makes the menu markers redraw.
 */
#include "rewards/DailyRewardManager.h"

#include "core/GameEnums.h"
#include "core/GameManager.h"
#include "platform/engine/ReflectionBuilder.h"
#include "platform/services/Clock.h"
#include "platform/store/Prefs.h"
#include "rewards/RewardBadge.h"

namespace ts {

TS_REFLECT(DailyRewardManager) {
  c.Field("rewardBtn", &DailyRewardManager::rewardBtn);
  c.Field("ClaimBtn", &DailyRewardManager::ClaimBtn);
  c.Field("claimedStamp", &DailyRewardManager::claimedStamp);
  c.Field("testing", &DailyRewardManager::testing);
  c.Field("panel", &DailyRewardManager::panel);
  c.Field("dayLabel", &DailyRewardManager::dayLabel);
  c.Static("openedThisRun", &DailyRewardManager::openedThisRun);
  c.Method("dayCheck", &DailyRewardManager::dayCheck);
  c.Method("ShowReward", &DailyRewardManager::ShowReward);
  c.Method("ClaimReward", &DailyRewardManager::ClaimReward);
  c.Method("OpenPanel", &DailyRewardManager::OpenPanel);
  c.Method("ClosePanel", &DailyRewardManager::ClosePanel);
}

namespace {
enum class Kind { None, Coins, Bars, Train };
struct Reward {
  Kind kind;
  int amount;  // coins, bars, or the train index
};

Reward RewardOf(int day) {
  static constexpr Reward kTable[] = {
      {Kind::Coins, 1000}, {Kind::Coins, 2000}, {Kind::Bars, 1},      {Kind::Coins, 3000}, {Kind::Bars, 2},
      {Kind::Coins, 4000}, {Kind::Coins, 5000}, {Kind::Train, 3},     {Kind::Bars, 5},     {Kind::Coins, 6000},
      {Kind::Bars, 10},    {Kind::Coins, 8000}, {Kind::Coins, 10000}, {Kind::Train, 4}};
  // Days count from 1 and the table from 0, so day 3 reads kTable[2], one bar. Day 0 and days past
  // 14 give Kind::None, which pays nothing. The 14 here must follow the table's length, or the
  // index runs past its end.
  if (day < 1 || day > 14) return {Kind::None, 0};
  return kTable[day - 1];
}

constexpr int64_t kDaySeconds = 86400;
}  // namespace

std::string DailyRewardManager::RewardText(int day) {
  Reward r = RewardOf(day);
  switch (r.kind) {
    case Kind::Coins: return std::to_string(r.amount) + " coins";
    case Kind::Bars: return std::to_string(r.amount) + (r.amount == 1 ? " bar" : " bars");
    // The table holds a train index counted from 0 and the text counts from 1: day 8 holds 3 and
    // reads "Train 4".
    case Kind::Train: return "Train " + std::to_string(r.amount + 1);
    case Kind::None: break;
  }
  return "";
}

void DailyRewardManager::Start() {
  // The date is written as now, so the dayCheck below finds zero whole days and, outside testing,
  // leaves day 1 in place.
  if (!Prefs::HasKey(kPlayDate)) {
    Prefs::SetString(kPlayDate, FormatLocalDateTime(Clocks::Now()));
    Prefs::SetInt(GameEnums::RewardDay, 1);
    Prefs::SetInt(GameEnums::RewardCount, 0);
    Prefs::SetString(GameEnums::ClaimDone, "no");
    Prefs::SetString(GameEnums::SpinDone, "no");
    RewardBadge::Changed();
  }
  dayCheck();
  ShowReward();
  // Players expect to be shown a waiting reward, once per run.
  if (panel && !openedThisRun && Prefs::GetString(GameEnums::ClaimDone) == "no") {
    // The flag is static, so it outlasts this component: reloading the scene in the same run does
    // not open the panel again.
    openedThisRun = true;
    panel->SetActive(true);
  }
}

void DailyRewardManager::dayCheck() {
  LocalDateTime now = Clocks::Now();
  LocalDateTime last;
  std::string stored = Prefs::GetString(kPlayDate);
  if (!ParseLocalDateTime(stored, last)) {
    if (!testing) {
      // A hand-edited store or an older build's text: start the day's 24 hours
      // again from now, and keep the day and its claim as they are, so nothing
      // is paid twice and nothing is taken away.
      LogWarning("reward", "stored PlayDate \"" + stored + "\" is not a date and time; counting the day from now");
      Prefs::SetString(kPlayDate, FormatLocalDateTime(now));
      return;
    }
  }
  // Whole days, truncated toward zero: 23 h 59 min is 0, a clock set back is 0 or less.
  int64_t days = (now.CivilSeconds() - last.CivilSeconds()) / kDaySeconds;
  if (days <= 0 && !testing) return;
  // One step however long the absence: after 49 hours days is 2, yet day 4 becomes day 5. The step
  // does not depend on a claim, so a reward still waiting on day 4 is passed over.
  Prefs::SetInt(GameEnums::RewardDay, Prefs::GetInt(GameEnums::RewardDay) + 1);
  Prefs::SetString(GameEnums::ClaimDone, "no");
  Prefs::SetString(GameEnums::SpinDone, "no");
  // The next 24 hours run from this moment, not from the old date plus a day. A roll-over seen 30
  // hours after the last one puts the next at 54 hours or later.
  Prefs::SetString(kPlayDate, FormatLocalDateTime(now));
  RewardBadge::Changed();
}

void DailyRewardManager::ShowReward() {
  int day = Prefs::GetInt(GameEnums::RewardDay);
  bool waiting = Prefs::GetString(GameEnums::ClaimDone) == "no";
  // Null when the day is 0 or lies past the last button. The loop below then switches off every
  // pulse, and no button is treated as today's.
  GameObject* today = day >= 1 && static_cast<size_t>(day) <= rewardBtn.size() ? rewardBtn[day - 1].get() : nullptr;
  // Only the current day's button may pulse.
  for (auto& b : rewardBtn)
    if (b && b.get() != today)
      if (auto* p = b->GetComponent<RewardPulse>()) p->SetEnabled(false);
  if (ClaimBtn) ClaimBtn->SetActive(waiting);
  if (today) {
    auto* pulse = today->GetComponent<RewardPulse>();
    if (waiting) {
      if (pulse) pulse->SetEnabled(true);
    } else {
      // The scale is reset here as well as in RewardPulse::OnDisable, which covers a button that
      // carries no RewardPulse.
      today->localScale = {1, 1, 1};
      if (pulse) pulse->SetEnabled(false);
    }
  }
  int count = Prefs::GetInt(GameEnums::RewardCount);
  // Stamps follow the number of claims and fill from the front: a count of 2 shows stamps 0 and 1
  // and hides the rest.
  for (size_t i = 0; i < claimedStamp.size(); ++i)
    if (claimedStamp[i]) claimedStamp[i]->gameObject().SetActive(static_cast<int>(i) < count);
  if (dayLabel) {
    std::string line = "DAY " + std::to_string(day);
    if (day > static_cast<int>(rewardBtn.size())) line += "  -  CALENDAR COMPLETE";
    else if (waiting) line += "  -  YOUR REWARD IS WAITING";
    else line += "  -  COME BACK TOMORROW";
    dayLabel->text = line;
  }
}

void DailyRewardManager::ClaimReward() {
  // The button hides once the day is claimed; a second tap landing in the
  // same frame (two fingers) must not pay again.
  if (Prefs::GetString(GameEnums::ClaimDone) != "no") {
    ShowReward();
    return;
  }
  Prefs::SetInt(GameEnums::RewardCount, Prefs::GetInt(GameEnums::RewardCount) + 1);
  Reward r = RewardOf(Prefs::GetInt(GameEnums::RewardDay));
  GameManager* gm = GameManager::Instance();
  if (gm) {
    // Coins and bars are added to a balance, while a train passes its index under TRAIN_SELECTION.
    // Kind::None matches no branch, so a day past the table pays nothing and is still closed
    // below.
    if (r.kind == Kind::Coins) gm->AddCoins(r.amount);
    else if (r.kind == Kind::Bars) gm->AddBars(r.amount);
    else if (r.kind == Kind::Train) gm->SetCurrentValueToDB(r.amount, GAME_STATE::TRAIN_SELECTION);
  } else if (r.kind != Kind::None) {
    LogError("reward", "no GameManager to pay the daily reward to");
  }
  // Must come before ShowReward, which reads this flag to hide the claim button and stop the
  // pulse. It is also what turns away the next call at the top of this method.
  Prefs::SetString(GameEnums::ClaimDone, "yes");
  RewardBadge::Changed();
  ShowReward();
}

void DailyRewardManager::OpenPanel() {
  if (panel) panel->SetActive(true);
  // Redraws from the store without looking for a roll-over, so a day that falls due while the app
  // is open does not appear through this call.
  ShowReward();
}

void DailyRewardManager::ClosePanel() {
  if (panel) panel->SetActive(false);
}

}  // namespace ts
