// App start and the loading screen: the ad SDK start-up, the loading scene's
// progress picture and spinner, the race flag and small scene holders.
#pragma once

#include "platform/engine/Engine.h"
#include "platform/widgets/Widgets.h"

namespace ts {

/// Starts the ad network SDK once per app run and passes it pause and resume.
class MyAppStart : public Component {
  TS_COMPONENT(MyAppStart, Component)
 public:
  static inline std::string uniqueUserId = "trackside-player";
  static inline std::string appKey;  ///< build setting, read at start
  static inline bool isInit = false;
  void Start() override;
  void OnApplicationPause(bool paused) override;
};

/// The loading screen: 4 s of progress animation, then the asynchronous load
/// of GameEnums::sSceneToBeLoaded.
class LoadingPage : public Component {
  TS_COMPONENT(LoadingPage, Component)
 public:
  Ref<Image> train;
  void Start() override;
  void RequestToLoadNextScene();

 private:
  Sequence ieRequestToLoadNextScene();
  AsyncHandle _async;
};

/// A clockwise spinner at 100 degrees per second of game time.
class LoadingRotate : public Component {
  TS_COMPONENT(LoadingRotate, Component)
 public:
  void Update() override;
};

/// Tells the level's rules whether it runs as a head-to-head race.
class IsMultiplayerCheck : public Component {
  TS_COMPONENT(IsMultiplayerCheck, Component)
 public:
  bool IsMulti = false;
  static inline Ref<IsMultiplayerCheck> instance;
  void Start() override;
};

/// Spawn points of the race variant's trains (read by the race controller).
class GameSetup : public Component {
  TS_COMPONENT(GameSetup, Component)
 public:
  static inline Ref<GameSetup> GS;
  std::vector<Ref<GameObject>> SpawnPoints;
  void Start() override;
};

/// Diagnostic: logs the object tagged "Check" every frame.
class tagcheck : public Component {
  TS_COMPONENT(tagcheck, Component)
 public:
  Ref<GameObject> checkObject;
  void Update() override;
};

class GPGSManager : public Component {
  TS_COMPONENT(GPGSManager, Component)
};

}  // namespace ts
