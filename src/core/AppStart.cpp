/*
 * Small scene components for app start and loading. MyAppStart brings the ad network up once and
 * passes pause changes on. LoadingPage moves the train picture, then after 4 seconds starts a
 * sequence that loads the scene named in GameEnums::sSceneToBeLoaded, so that global has to be set
 * before then. The others turn a spinner or publish themselves through a static reference.
 */
#include "core/AppStart.h"

#include "core/GameEnums.h"
#include "platform/engine/ReflectionBuilder.h"
#include "platform/services/Ads.h"
#include "platform/tween/Tween.h"

namespace ts {

TS_REFLECT(MyAppStart) {
  c.Static("uniqueUserId", &MyAppStart::uniqueUserId);
  c.Static("appKey", &MyAppStart::appKey);
  c.Static("isInit", &MyAppStart::isInit);
}

void MyAppStart::Start() {
  // The flag is static, so a second MyAppStart, or a return to its scene, leaves the running SDK
  // alone.
  if (isInit) return;
  appKey = Ads::AppKey();
  AdNetwork& ads = Ads::Get();
  ads.SetClientSideCallbacks(true);
  LogInfo("ads", "advertiser id: " + ads.GetAdvertiserId());
  ads.ValidateIntegration();
  ads.Init(appKey);
  isInit = true;
}

void MyAppStart::OnApplicationPause(bool paused) { Ads::Get().OnApplicationPause(paused); }

TS_REFLECT(LoadingPage) {
  c.Field("train", &LoadingPage::train);
  c.Method("RequestToLoadNextScene", &LoadingPage::RequestToLoadNextScene);
}

void LoadingPage::Start() {
  if (train) {
    TweenOptions opt;
    opt.delay = 0.2f;
    opt.easing = "Linear";
    Tweens::Get().MoveX(&train->gameObject(), 362, 4, true, opt);
  }
  Invoke("RequestToLoadNextScene", 4);
}

void LoadingPage::RequestToLoadNextScene() { StartSequence(ieRequestToLoadNextScene()); }

Sequence LoadingPage::ieRequestToLoadNextScene() {
  // With no scene name the sequence ends here and the loading screen stays up.
  if (GameEnums::sSceneToBeLoaded.empty()) co_return;
  _async = World::Get().LoadSceneAsync(GameEnums::sSceneToBeLoaded);
  co_await WaitFor(_async);
}

TS_REFLECT(LoadingRotate) {}

// Scaling by frame time keeps the speed independent of frame rate: a 0.02 s frame turns it 2
// degrees.
void LoadingRotate::Update() { transform().Rotate({0, 0, -100 * Time::deltaTime}); }

TS_REFLECT(IsMultiplayerCheck) {
  c.Field("IsMulti", &IsMultiplayerCheck::IsMulti);
  c.Static("instance", &IsMultiplayerCheck::instance);
}

void IsMultiplayerCheck::Start() { instance = this; }

TS_REFLECT(GameSetup) {
  c.Static("GS", &GameSetup::GS);
  c.Field("SpawnPoints", &GameSetup::SpawnPoints);
}

void GameSetup::Start() {
  // The first holder keeps the reference while it is set, unlike IsMultiplayerCheck, where the
  // latest to start takes over.
  if (!GS) GS = this;
}

TS_REFLECT(tagcheck) { c.Field("checkObject", &tagcheck::checkObject); }

void tagcheck::Update() {
  checkObject = World::Get().FindWithTag("Check");
  if (checkObject) LogInfo("tagcheck", checkObject->name);
}

TS_REFLECT(GPGSManager) {}

}  // namespace ts
