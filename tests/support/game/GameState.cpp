// The game's static state (instances, run-time globals) is cleared before
// every game test, as a new run of the app would find it.
#include <gtest/gtest.h>

#include "core/AppStart.h"
#include "core/GameEnums.h"
#include "rewards/DailyRewardManager.h"
#include "rewards/VideoAdsController.h"
#include "support/Fixtures.h"

namespace ts::test {
namespace {

void ResetGameStatics() {
  GameEnums::ResetGlobals();
  MyAppStart::isInit = false;
  DailyRewardManager::openedThisRun = false;
  VideoAdsController::instance = nullptr;
}

[[maybe_unused]] const bool kRegistered = (AddStateReset(&ResetGameStatics), true);

}  // namespace
}  // namespace ts::test
