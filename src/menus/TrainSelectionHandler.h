// The garage: nine trains in a showroom, arrows to step through them, and for
// the train on show whether it is owned (play) or not (lock, price, buy). The
// buttons report their names to OnClick, which acts a quarter second later.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/widgets/Widgets.h"

namespace ts {

class TrainSelectionCamera;
class SelectionTrainScript;
class PurchaseCelebration;

class TrainSelectionHandler : public Component {
  TS_COMPONENT(TrainSelectionHandler, Component)
 public:
  static inline Ref<TrainSelectionHandler> _instance;
  /// The loaded garage (looked up again after a scene change), or empty.
  static Ref<TrainSelectionHandler> Instance();

  Ref<TrainSelectionCamera> camRef;
  std::vector<Ref<SelectionTrainScript>> trainSelectRef;
  std::vector<int> trainPrice;
  bool isCamRotation = false;
  Ref<Button> leftArrow;
  Ref<Button> rightArrow;
  Ref<Button> buyBtn;
  Ref<Button> playBtn;
  Ref<Image> lockTexture;
  Ref<GameObject> RewardPopUp;
  Ref<GameObject> NEC;
  Ref<GameObject> FirstLogin;
  Ref<GameObject> RateUsPopUp;
  Ref<Text> totalCoins;
  Ref<Text> trainCost;
  Ref<Text> videoad_count_text;
  Ref<Text> rateme_text;
  Ref<GameObject> youtubeBTN;
  Ref<GameObject> MenuOptions;
  Ref<GameObject> VideoAdButton;
  Ref<GameObject> FShareButton;
  int tempTotalCoins = 0;
  Ref<GameObject> LevelPage;
  bool isBannerLoaded = false;
  Ref<Image> donwloadNowImageSprite;
  Ref<GameObject> videoCountOBJ;
  std::vector<Ref<GameObject>> _Target;
  bool isPlayBtnEnable = false;
  Ref<Text> RewardCoins;
  Ref<GameObject> AdsNotAvailable;

  // Our own: the name and the owned / locked word of the train on show (optional).
  Ref<Text> trainName;
  std::vector<std::string> trainNames;
  Ref<Text> trainState;
  /// Played when the train on show becomes the player's (optional).
  Ref<PurchaseCelebration> celebration;
  /// Our own stored value: the owned train last chosen here, shown (and driven)
  /// again at the next start.
  static inline const std::string kChosenTrainKey = "garage.chosenTrain";
  /// Coins paid by the subscribe button and by each tap on the download-now picture.
  static constexpr int kSubscribeCoins = 7000;
  static constexpr int kDownloadCoins = 5000;

  static inline const std::string kRateUsText = "If you like our game, Please Rate Us to improve!";

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void FixedUpdate() override;

  void OnButtonClickForTrainChange();
  void ResetData();
  void TotalCoinInfo();
  void enableCameraTouched();
  void ResetToOriginalPos();
  void SetCameraToCurrentlySelectedTrain();
  void CheckVideoAdCount();
  /// Credits one watched video to the chosen train (pays at once).
  void GetRewardAd();
  /// The video counter's button: plays a video, then credits it to the train it was asked for.
  void WatchVideoForUnlock();
  /// The subscribe button: 7000 coins once, and the channel page.
  void SubscribeYoutube();
  /// The download-now picture: 5000 coins and the promoted page.
  void GoToDownload();

  /// A swipe across the showroom: the next (+1) or previous (-1) train, at once.
  void Swipe(int step);
  /// While a finger drags the showroom, the camera glides to its anchor plus this (world units).
  Vec3 dragOffset;

  void OnClick(std::string _click);
  void OnClickComplete(std::string _click);
  Sequence RequestToLoadNextScene(float levelTime, std::string levelName, std::string nextLevelLoad);
  void Menuoptions();
  void Load3DGame();
  void Close();
  void game3d();
  void game2d();
  void LoadBattleScene();

 private:
  Sequence LockIconBlink();
  Sequence HideAdsNotAvailable();
  uint64_t adsMessage_ = 0;
  Sequence ClickAfterDelay(std::string click);
  bool IsOwned(int i) const;
  bool PriceOf(int i, int& price) const;
  uint64_t blink_ = 0;
  bool drawnWithoutProfile_ = false;
  int drawnTrain_ = -1;  // the train and its state at the last redraw: a change to owned on the same train is a win
  bool drawnOwned_ = false;
  bool glideWarned_ = false;
};

}  // namespace ts
