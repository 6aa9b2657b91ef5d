#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include "core/AppStart.h"
#include "core/GameEnums.h"
#include "platform/engine/Log.h"
#include "platform/services/Clock.h"
#include "platform/services/RewardedVideo.h"
#include "rewards/DailyRewardManager.h"
#include "rewards/VideoAdsController.h"

namespace ts::test {

void InstallTestHooks() {
  SetAssertHook([](const char* expr, const char* file, int line, const std::string& msg) {
    ADD_FAILURE_AT(file, line) << "engine assertion failed: " << expr << ": " << msg;
    throw std::logic_error(msg);
  });
}

void ResetGameStatics() {
  GameEnums::ResetGlobals();
  MyAppStart::isInit = false;
  DailyRewardManager::openedThisRun = false;
  VideoAdsController::instance = nullptr;
  Clocks::Install(nullptr);
  RewardedVideos::Install(std::make_unique<ScriptedVideoService>());
}

}  // namespace ts::test
