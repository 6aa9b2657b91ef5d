/*
 * Runs the garage around one shared index, GameEnums::i_CurrentTrainSelected. Arrows and swipes
 * change it and call OnButtonClickForTrainChange, which brings it into range and redraws through
 * ResetData, while FixedUpdate reads the same index to glide the camera to that train's anchor.
 * Ownership, coins and purchases go through GameManager; the video counts, the rating flag and the
 * last owned choice are kept in Prefs. After a train changes hands ResetData has to run again,
 * since the buttons, the lock and the celebration are settled there.
 */
#include "menus/TrainSelectionHandler.h"

#include "core/GameEnums.h"
#include "core/GameManager.h"
#include "menus/MenuManager.h"
#include "menus/PurchaseCelebration.h"
#include "menus/SelectionTrainScript.h"
#include "menus/TrainSelectionCamera.h"
#include "platform/engine/ReflectionBuilder.h"
#include "platform/services/Ads.h"
#include "platform/services/Platform.h"
#include "platform/services/RewardedVideo.h"
#include "platform/store/Prefs.h"
#include "promo/ReadXML.h"

namespace ts {

// The strings are the names the members are bound by, odd spellings such as donwloadNowImageSprite
// included. Renaming a member is harmless as long as its string stays the same.
TS_REFLECT(TrainSelectionHandler) {
  c.Static("_instance", &TrainSelectionHandler::_instance);
  c.Field("camRef", &TrainSelectionHandler::camRef);
  c.Field("trainSelectRef", &TrainSelectionHandler::trainSelectRef);
  c.Field("trainPrice", &TrainSelectionHandler::trainPrice);
  c.Field("isCamRotation", &TrainSelectionHandler::isCamRotation);
  c.Field("leftArrow", &TrainSelectionHandler::leftArrow);
  c.Field("rightArrow", &TrainSelectionHandler::rightArrow);
  c.Field("buyBtn", &TrainSelectionHandler::buyBtn);
  c.Field("playBtn", &TrainSelectionHandler::playBtn);
  c.Field("lockTexture", &TrainSelectionHandler::lockTexture);
  c.Field("RewardPopUp", &TrainSelectionHandler::RewardPopUp);
  c.Field("NEC", &TrainSelectionHandler::NEC);
  c.Field("FirstLogin", &TrainSelectionHandler::FirstLogin);
  c.Field("RateUsPopUp", &TrainSelectionHandler::RateUsPopUp);
  c.Field("totalCoins", &TrainSelectionHandler::totalCoins);
  c.Field("trainCost", &TrainSelectionHandler::trainCost);
  c.Field("videoad_count_text", &TrainSelectionHandler::videoad_count_text);
  c.Field("rateme_text", &TrainSelectionHandler::rateme_text);
  c.Field("youtubeBTN", &TrainSelectionHandler::youtubeBTN);
  c.Field("MenuOptions", &TrainSelectionHandler::MenuOptions);
  c.Field("VideoAdButton", &TrainSelectionHandler::VideoAdButton);
  c.Field("FShareButton", &TrainSelectionHandler::FShareButton);
  c.Field("tempTotalCoins", &TrainSelectionHandler::tempTotalCoins);
  c.Field("LevelPage", &TrainSelectionHandler::LevelPage);
  c.Field("isBannerLoaded", &TrainSelectionHandler::isBannerLoaded);
  c.Field("donwloadNowImageSprite", &TrainSelectionHandler::donwloadNowImageSprite);
  c.Field("videoCountOBJ", &TrainSelectionHandler::videoCountOBJ);
  c.Field("_Target", &TrainSelectionHandler::_Target);
  c.Field("isPlayBtnEnable", &TrainSelectionHandler::isPlayBtnEnable);
  c.Field("RewardCoins", &TrainSelectionHandler::RewardCoins);
  c.Field("AdsNotAvailable", &TrainSelectionHandler::AdsNotAvailable);
  c.Field("trainName", &TrainSelectionHandler::trainName);
  c.Field("trainNames", &TrainSelectionHandler::trainNames);
  c.Field("trainState", &TrainSelectionHandler::trainState);
  c.Field("celebration", &TrainSelectionHandler::celebration);
  c.Method("OnButtonClickForTrainChange", &TrainSelectionHandler::OnButtonClickForTrainChange);
  c.Method("ResetData", &TrainSelectionHandler::ResetData);
  c.Method("TotalCoinInfo", &TrainSelectionHandler::TotalCoinInfo);
  c.Method("enableCameraTouched", &TrainSelectionHandler::enableCameraTouched);
  c.Method("ResetToOriginalPos", &TrainSelectionHandler::ResetToOriginalPos);
  c.Method("SetCameraToCurrentlySelectedTrain", &TrainSelectionHandler::SetCameraToCurrentlySelectedTrain);
  c.Method("CheckVideoAdCount", &TrainSelectionHandler::CheckVideoAdCount);
  c.Method("GetRewardAd", &TrainSelectionHandler::GetRewardAd);
  c.Method("WatchVideoForUnlock", &TrainSelectionHandler::WatchVideoForUnlock);
  c.Method("SubscribeYoutube", &TrainSelectionHandler::SubscribeYoutube);
  c.Method("GoToDownload", &TrainSelectionHandler::GoToDownload);
  c.Method("Swipe", &TrainSelectionHandler::Swipe);
  c.Method("OnClick", &TrainSelectionHandler::OnClick);
  c.Method("OnClickComplete", &TrainSelectionHandler::OnClickComplete);
  c.Method("Menuoptions", &TrainSelectionHandler::Menuoptions);
  c.Method("Load3DGame", &TrainSelectionHandler::Load3DGame);
  c.Method("Close", &TrainSelectionHandler::Close);
  c.Method("game3d", &TrainSelectionHandler::game3d);
  c.Method("game2d", &TrainSelectionHandler::game2d);
  c.Method("LoadBattleScene", &TrainSelectionHandler::LoadBattleScene);
}

// `Instance` is a lookup, not a stored value: the runner and scripts read it
// like a static field ("TrainSelectionHandler.Instance.isCamRotation").
static const bool kInstanceProperty = [] {
  // The enclosing lambda runs once during static initialisation and adds the entry to the class's
  // statics; the bool it returns exists just to give that call a place to happen.
  FieldInfo f;
  f.name = "Instance";
  f.typeName = TrainSelectionHandler::StaticTypeName();
  f.isStatic = true;
  f.get = [](const Component*, RefCodec& c, json& out) {
    FieldTraits<Ref<TrainSelectionHandler>>::Get(TrainSelectionHandler::Instance(), c, out);
  };
  f.set = [](Component*, const json&, RefCodec&, std::string& err) {
    err = "TrainSelectionHandler.Instance is looked up, not set";
    return false;
  };
  // Resolves through the same lookup as the getter, so a path that continues past Instance lands
  // on the garage found at that moment.
  f.target = [](const Component*) -> Handled* { return TrainSelectionHandler::Instance().get(); };
  TrainSelectionHandler::StaticClass().statics.push_back(std::move(f));
  return true;
}();

namespace {
// Addresses rather than copies: taking the address of a string does not require it to have been
// constructed yet when this table is set up. The index is zero-based, so train index 8 uses
// Train9_video_count.
const std::string* const kVideoCountKeys[] = {
    &GameEnums::Train1_video_count, &GameEnums::Train2_video_count, &GameEnums::Train3_video_count,
    &GameEnums::Train4_video_count, &GameEnums::Train5_video_count, &GameEnums::Train6_video_count,
    &GameEnums::Train7_video_count, &GameEnums::Train8_video_count, &GameEnums::Train9_video_count};
// Videos needed per train index, in the same order as the keys above: index 0 needs none, index 4
// needs 8. Both tables must hold kTrainCount entries, because Start walks them together, and the
// limit of 8 in CheckVideoAdCount and GetRewardAd is their last index.
constexpr int kStartingVideoCounts[] = {0, 3, 5, 5, 8, 10, 12, 14, 15};
constexpr int kTrainCount = 9;
}  // namespace

Ref<TrainSelectionHandler> TrainSelectionHandler::Instance() {
  // An empty reference triggers a new search, and the result can still be empty when no garage is
  // loaded, so callers have to test it.
  if (!_instance) _instance = World::Get().FindObjectOfType<TrainSelectionHandler>(true);
  return _instance;
}

void TrainSelectionHandler::Awake() {
  if (MenuManager::isMiniGame) LevelPage->SetActive(true);
}

void TrainSelectionHandler::OnEnable() {
  // Entered straight into the garage (no earlier scene): the profile loads
  // when its own Start runs, so draw again once it has.
  GameManager* gm = GameManager::instance.get();
  // Noted here rather than in Start: the manager may have started by then, and nothing would show
  // that the drawing below was made without the profile.
  drawnWithoutProfile_ = gm && !gm->started();
  OnButtonClickForTrainChange();
}

void TrainSelectionHandler::Start() {
  if (Prefs::GetInt(GameEnums::isSubscribed) == 1 && youtubeBTN) youtubeBTN->SetActive(false);

  // The presence of the key, not its value, marks the first visit. The video counts are seeded in
  // this branch alone, so later visits keep what has been counted down; removing the key would set
  // them back.
  if (!Prefs::HasKey("RateDone")) {  // the first garage visit ever
    Prefs::SetInt("RateDone", 0);
    Prefs::SetInt("PageCount", 1);
    for (int t = 0; t < kTrainCount; ++t) Prefs::SetInt(*kVideoCountKeys[t], kStartingVideoCounts[t]);
  }

  if (!isBannerLoaded) {
    Ads::Get().DisplayBanner(true);
    isBannerLoaded = true;
  }

  int pages = Prefs::GetInt("PageCount") + 1;
  Prefs::SetInt("PageCount", pages);
  // The first visit stores 1 and raises it to 2, so the question comes on the second visit (3),
  // then at 6, 9 and so on. Closing the popup leaves RateDone at 0 and it returns; the rate button
  // sets it to 1 and ends it.
  if (pages % 3 == 0 && Prefs::GetInt("RateDone") == 0) RateUsPopUp->SetActive(true);

  if (rateme_text) rateme_text->text = ReadXML::rateme_text.empty() ? kRateUsText : ReadXML::rateme_text;

  if (donwloadNowImageSprite) {
    const std::string& picture = GameManager::instance->downloadNow_texture;
    if (picture.empty()) donwloadNowImageSprite->gameObject().SetActive(false);
    else donwloadNowImageSprite->sprite = picture;
    // A second reason to hide, checked after the picture: without a usable id the image goes even
    // when a picture was delivered.
    if (ReadXML::rateme_id.empty() || ReadXML::rateme_id == "0") donwloadNowImageSprite->gameObject().SetActive(false);
  }

  // A one-time jump to train index 2: the stored 1 becomes 2 at once, so the next visit does not
  // repeat it. Start runs after OnEnable has drawn, hence the second redraw.
  if (Prefs::GetInt("FBShareToTrainSelection") == 1) {
    MenuOptions->SetActive(false);
    Prefs::SetInt("FBShareToTrainSelection", 2);
    GameEnums::i_CurrentTrainSelected = 2;
    OnButtonClickForTrainChange();
  }

  if (drawnWithoutProfile_) {
    // The component is passed as a parameter, not captured: a parameter is copied into the
    // coroutine's frame, whereas captures live in this temporary lambda, which is gone when the
    // statement ends and before the wait is over.
    StartSequence([](TrainSelectionHandler* self) -> Sequence {
      co_await WaitUntil([] { return GameManager::instance && GameManager::instance->started(); });
      self->drawnTrain_ = -1;  // the first drawing knew no owned trains: not a purchase
      self->ResetData();
    }(this));
  }
}

void TrainSelectionHandler::FixedUpdate() {
  // Comes before the anchor check so that the coin label keeps up even when the train has no
  // anchor and the method returns early.
  TotalCoinInfo();
  int i = GameEnums::i_CurrentTrainSelected;
  if (i < 0 || static_cast<size_t>(i) >= _Target.size() || !_Target[static_cast<size_t>(i)]) {
    // This runs at every physics step, so the flag holds the message to one per garage object.
    if (!glideWarned_)
      LogError("garage", gameObject().Path() + ": no camera anchor _Target[" + std::to_string(i) + "] (" +
                             std::to_string(_Target.size()) + " set)");
    glideWarned_ = true;
    return;
  }
  GameObject& cam = camRef->transform();
  // Covers a share of the remaining way per step: a step of 0.02 s gives 0.06. The index is read
  // afresh, so a train change needs no call to redirect the glide. TrainSelectionCamera::Update
  // eases this same transform toward its own _Target when it runs.
  cam.SetPosition(
      Lerp(cam.position(), _Target[static_cast<size_t>(i)]->position() + dragOffset, Time::fixedDeltaTime * 3));
}

bool TrainSelectionHandler::IsOwned(int i) const {
  const std::vector<std::string>& trains = GameManager::instance->TRAINS;
  // Ownership is the exact string "1" at the train's index; an index beyond the list counts as not
  // owned, so a short or still empty list locks trains rather than opening them.
  return i >= 0 && static_cast<size_t>(i) < trains.size() && trains[static_cast<size_t>(i)] == "1";
}

bool TrainSelectionHandler::PriceOf(int i, int& price) const {
  // On failure price is left untouched, so callers must go by the result: ResetData shows "-" and
  // the buy button does nothing.
  if (i >= 0 && static_cast<size_t>(i) < trainPrice.size()) {
    price = trainPrice[static_cast<size_t>(i)];
    return true;
  }
  // A scene with fewer prices than trains must not sell the train for nothing.
  LogError("garage", gameObject().Path() + ": no trainPrice for train " + std::to_string(i) + " (" +
                         std::to_string(trainPrice.size()) + " set)");
  return false;
}

void TrainSelectionHandler::OnButtonClickForTrainChange() {
  int n = static_cast<int>(trainSelectRef.size());
  int& i = GameEnums::i_CurrentTrainSelected;
  // Must come first, because everything below reads the index; i is a reference, so the correction
  // reaches the shared value. In a garage of 9, a stored 12 becomes 8 and -1 becomes 0. An empty
  // garage leaves it alone.
  if (n > 0 && (i < 0 || i >= n)) {
    LogWarning("garage", "train " + std::to_string(i) + " is not in this garage of " + std::to_string(n) +
                             "; showing the nearest one");
    i = i < 0 ? 0 : n - 1;
  }
  ResetData();
  CheckVideoAdCount();
  // Dragging has to be switched on again through enableCameraTouched after a train change.
  isCamRotation = false;
  SetCameraToCurrentlySelectedTrain();
}

void TrainSelectionHandler::ResetData() {
  int i = GameEnums::i_CurrentTrainSelected;
  int n = static_cast<int>(trainSelectRef.size());
  if (GameManager::instance) totalCoins->text = std::to_string(GameManager::instance->totalCoins);
  // Set before the blink starts, as the sequence reads this field again when it resumes.
  isPlayBtnEnable = IsOwned(i);
  StopSequence(blink_);  // a newer refresh owns the lock icon
  blink_ = StartSequence(LockIconBlink());
  playBtn->gameObject().SetActive(isPlayBtnEnable);
  // Index 0 gets no buy button even if the profile does not list it as owned.
  buyBtn->gameObject().SetActive(i != 0 && !isPlayBtnEnable);
  int price = 0;
  trainCost->text = PriceOf(i, price) ? std::to_string(price) : "-";
  leftArrow->gameObject().SetActive(i > 0);
  // With 9 trains the arrow shows up to index 7 and goes at 8; with none or one it stays hidden.
  rightArrow->gameObject().SetActive(i <= n - 2);
  if (trainName && i >= 0 && static_cast<size_t>(i) < trainNames.size())
    trainName->text = trainNames[static_cast<size_t>(i)];
  if (trainState) trainState->text = isPlayBtnEnable ? "OWNED" : "LOCKED";
  // A locked train on show does not replace the stored choice, and an unchanged choice is not
  // written again. The default of -1 makes index 0 count as new when nothing is stored yet.
  if (isPlayBtnEnable && i >= 0 && i < n && Prefs::GetInt(kChosenTrainKey, -1) != i) Prefs::SetInt(kChosenTrainKey, i);
  // Plays when two redraws in a row show the same train, first locked, then owned. Buying train 4
  // while it is on show qualifies; stepping from 3 to an owned 4 does not, as drawnTrain_ is still
  // 3. It has to stay ahead of the two assignments below, which overwrite the state it compares.
  if (celebration && i == drawnTrain_ && isPlayBtnEnable && !drawnOwned_) celebration->Play();
  drawnTrain_ = i;
  drawnOwned_ = isPlayBtnEnable;
  // The video counter is redrawn with the rest: a train bought (or won) while
  // on show must not keep asking for videos until the next train change.
  CheckVideoAdCount();
}

// Hides the lock at once and settles it a tenth of a second later, from the ownership known at
// that moment, so the icon flickers on a change between two locked trains.
Sequence TrainSelectionHandler::LockIconBlink() {
  lockTexture->gameObject().SetActive(false);
  co_await WaitSeconds(0.1f);
  lockTexture->gameObject().SetActive(!isPlayBtnEnable);
}

void TrainSelectionHandler::CheckVideoAdCount() {
  // The counter panel belongs to the video unlocks; a garage without it shows nothing.
  if (!videoCountOBJ || !videoad_count_text) return;
  int i = GameEnums::i_CurrentTrainSelected;
  if (i == 0) {
    videoCountOBJ->SetActive(false);
    return;
  }
  // The key table ends at index 8; for anything outside it the panel stays as it was.
  if (i < 0 || i > 8) return;
  videoad_count_text->text = "Watch " + std::to_string(Prefs::GetInt(*kVideoCountKeys[i])) + " Videos to Unlock!";
  videoCountOBJ->SetActive(!IsOwned(i));
}

void TrainSelectionHandler::GetRewardAd() {
  int i = GameEnums::i_CurrentTrainSelected;
  if (i < 0 || i > 8) return;
  // Counted down whether or not the train is owned already, and may go below 0.
  int left = Prefs::GetInt(*kVideoCountKeys[i]) - 1;
  Prefs::SetInt(*kVideoCountKeys[i], left);
  // Index 1 starts at 3, so its third video brings the count to 0 and hands the train over. The
  // test is not for exactly 0, so a video credited after that makes the request again.
  if (left <= 0) GameManager::instance->SetCurrentValueToDB(i, GAME_STATE::TRAIN_SELECTION);
  CheckVideoAdCount();
}

void TrainSelectionHandler::WatchVideoForUnlock() {
  // The result arrives later, so the callback keeps its own copy of the index and a reference to
  // the garage, which it tests because the scene may have changed in the meantime.
  int asked = GameEnums::i_CurrentTrainSelected;
  Ref<TrainSelectionHandler> self = this;
  RewardedVideos::Show("garage", [self, asked](VideoResult r) {
    TrainSelectionHandler* h = self.get();
    if (!h) return;
    if (r != VideoResult::Completed) {
      if (h->AdsNotAvailable) {
        h->AdsNotAvailable->SetActive(true);
        // Stops the timer of an earlier failure, which would otherwise hide the new message before
        // its full 2.5 seconds.
        h->StopSequence(h->adsMessage_);
        h->adsMessage_ = h->StartSequence(h->HideAdsNotAvailable());
      }
      return;
    }
    // The video belongs to the train it was asked for, even if the row moved on meanwhile.
    int& i = GameEnums::i_CurrentTrainSelected;
    int now = i;
    // GetRewardAd works on the shared index, so that is pointed at the asked train for the call
    // and then put back. Asked for 3 and now on 5: train 3 is credited, then 5 is restored and
    // redrawn, because the counter was just drawn for 3.
    i = asked;
    h->GetRewardAd();
    if (now != asked) {
      i = now;
      h->OnButtonClickForTrainChange();
    }
  });
}

Sequence TrainSelectionHandler::HideAdsNotAvailable() {
  co_await WaitRealSeconds(2.5f);
  // Tested again after the wait, during which the message object may have gone.
  if (AdsNotAvailable) AdsNotAvailable->SetActive(false);
}

void TrainSelectionHandler::SubscribeYoutube() {
  // Paid once: a second tap in the same frame as the first finds it taken.
  if (Prefs::GetInt(GameEnums::isSubscribed) == 1) {
    if (youtubeBTN) youtubeBTN->SetActive(false);
    return;
  }
  GameManager::instance->AddCoins(kSubscribeCoins);
  // Written before the page opens, so a tap made after coming back finds the reward already taken.
  Prefs::SetInt(GameEnums::isSubscribed, 1);
  WebPages::Open(Urls::Channel());
  if (youtubeBTN) youtubeBTN->SetActive(false);
}

void TrainSelectionHandler::GoToDownload() {
  GameManager::instance->AddCoins(kDownloadCoins);
  // The address comes from the feed: the opener refuses anything but http(s).
  WebPages::Open(ReadXML::downloadNow_gotolink);
}

void TrainSelectionHandler::TotalCoinInfo() {
  GameManager* gm = GameManager::instance.get();
  // Polled from FixedUpdate; comparing with the last value drawn keeps the label and Prefs from
  // being written at each step. A total of 0 matches the initial tempTotalCoins and is drawn by
  // ResetData instead.
  if (!gm || gm->totalCoins == tempTotalCoins) return;
  tempTotalCoins = gm->totalCoins;
  totalCoins->text = std::to_string(tempTotalCoins);
  Prefs::SetInt(GameEnums::TotalCoins, tempTotalCoins);
}

void TrainSelectionHandler::enableCameraTouched() { isCamRotation = true; }

void TrainSelectionHandler::ResetToOriginalPos() {
  int i = GameEnums::i_CurrentTrainSelected;
  int last = GameEnums::iTotalTrainsAvalaiable - 1;
  // Resets the neighbours of the train on show, not the train itself: index 3 resets 2 and 4,
  // index 0 resets 1. The last index comes from iTotalTrainsAvalaiable, which may differ from the
  // size of this garage, so the helper checks each index against the list.
  auto reset = [&](int k) {
    if (k >= 0 && static_cast<size_t>(k) < trainSelectRef.size())
      trainSelectRef[static_cast<size_t>(k)]->ResetToOriginalPos();
  };
  if (0 < i && i < last) {
    reset(i - 1);
    reset(i + 1);
  } else if (i == 0) {
    reset(1);
  } else if (i == last) {
    reset(i - 1);
  }
}

// The glide in FixedUpdate reads the chosen train every step, so there is
// nothing to do here; kept because scenes bind it.
void TrainSelectionHandler::SetCameraToCurrentlySelectedTrain() {}

void TrainSelectionHandler::Swipe(int step) {
  const int i = GameEnums::i_CurrentTrainSelected, n = static_cast<int>(trainSelectRef.size());
  // Goes straight to OnClickComplete and so skips the quarter-second delay of OnClick. Only the
  // sign of step counts, and a swipe past either end is dropped without a redraw.
  if (step > 0 && i < n - 1) OnClickComplete("rightArrow");
  if (step < 0 && i > 0) OnClickComplete("leftArrow");
}

void TrainSelectionHandler::OnClick(std::string _click) { StartSequence(ClickAfterDelay(std::move(_click))); }

// Takes the string by value so that the coroutine's frame owns it; a reference to the caller's
// string could be dead when the wait ends.
Sequence TrainSelectionHandler::ClickAfterDelay(std::string click) {
  co_await WaitSeconds(0.25f);
  OnClickComplete(click);
}

void TrainSelectionHandler::OnClickComplete(std::string _click) {
  // A reference, so the arrows below change the shared index itself. At either end the index stays
  // and the garage is merely redrawn.
  int& i = GameEnums::i_CurrentTrainSelected;
  int n = static_cast<int>(trainSelectRef.size());
  if (_click == "leftArrow") {
    if (i >= 1) i = i - 1;
    OnButtonClickForTrainChange();
  } else if (_click == "rightArrow") {
    if (i < n - 1) i = i + 1;
    OnButtonClickForTrainChange();
  } else if (_click == "playBtn") {
    // A press lands a quarter second late: an arrow pressed just before may
    // have moved on to a train the player does not own.
    if (!IsOwned(i)) return;
    World::Get().LoadScene("LevelSelection");
  } else if (_click == "buyBtn") {
    // Likewise: never charge for a train already owned, nor for the free first one.
    int price = 0;
    // PriceOf is asked last, so a missing price is reported here only for a train that could
    // otherwise be bought. The player's coins are not compared here; price and index are handed to
    // GameManager.
    if (i == 0 || IsOwned(i) || !PriceOf(i, price)) return;
    GameManager::instance->RequestToBuyTrain(price, i, GAME_STATE::TRAIN_SELECTION);
  } else if (_click == "BTN_BACK") {
    // Set before the scene change, because this object may not survive it. The coins button takes
    // the same route to Menu with 2 instead of 0.
    GameEnums::iMenuEnableIndex = 0;
    StartSequence(RequestToLoadNextScene(0, "Menu", "Menu"));
  } else if (_click == "TEX_COINS_PLUS") {
    GameEnums::iMenuEnableIndex = 2;
    StartSequence(RequestToLoadNextScene(0, "Menu", "Menu"));
  } else if (_click == "BTN_FreeCoins") {
    RewardPopUp->SetActive(true);
  } else if (_click == "RewardClose" || _click == "RewardWatch") {
    RewardPopUp->SetActive(false);
  } else if (_click == "RateUs") {
    WebPages::Open(Urls::Store());
    Prefs::SetInt("RateDone", 1);
    RateUsPopUp->SetActive(false);
    // With a rateme_id of "0", rating makes the same request as a finished video countdown, here
    // for train index 1.
    if (ReadXML::rateme_id == "0") GameManager::instance->SetCurrentValueToDB(1, GAME_STATE::TRAIN_SELECTION);
  } else if (_click == "CloseRate" || _click == "CloseShare") {
    RateUsPopUp->SetActive(false);
  }
  // "BTN_FREE_CASH", "ShareFB" and any other name: nothing.
}

Sequence TrainSelectionHandler::RequestToLoadNextScene(float levelTime, std::string levelName,
                                                       std::string nextLevelLoad) {
  // Stored before the wait and the load: levelName is the scene opened now, while nextLevelLoad is
  // left behind in GameEnums. Both strings are taken by value, as levelName is read after the
  // wait.
  GameEnums::sSceneToBeLoaded = nextLevelLoad;
  co_await WaitSeconds(levelTime);
  World::Get().LoadScene(levelName);
}

void TrainSelectionHandler::Menuoptions() { MenuOptions->SetActive(true); }

// Loads nothing, whatever the name says: it closes the panel that Menuoptions opens.
void TrainSelectionHandler::Load3DGame() { MenuOptions->SetActive(false); }

void TrainSelectionHandler::Close() { FirstLogin->SetActive(false); }

// Mode buttons of an older chooser layout; they do nothing but stay bindable.
void TrainSelectionHandler::game3d() {}
void TrainSelectionHandler::game2d() {}
void TrainSelectionHandler::LoadBattleScene() {}

}  // namespace ts
