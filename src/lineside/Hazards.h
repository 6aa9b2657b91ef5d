// Crash outcomes and hazard props: a coach touching an "Obstacle" fails the
// level like the locomotive does (and announces race results); line-side
// volumes wake animals, tractors and ice, or blow up a bridge ahead.
#pragma once

#include "platform/engine/Engine.h"

namespace ts {

class BogiCollision : public Component {
  TS_COMPONENT(BogiCollision, Component)
 public:
  static inline Ref<BogiCollision> instance;
  bool isHit = false;
  Ref<GameObject> BlastPoint;

  void Start() override;
  void OnCollisionEnter(const Collision& collision) override;
  /// Race flow: the result shows 2 s later.
  void LevelComplete();
  void Levelfail();
  void OnComplete();
  void OnFail();
  void Advertice();

 private:
  void FillResultPanel();
};

/// Wakes the MoverRotator on the animal.
class AnimalCollision : public Component {
  TS_COMPONENT(AnimalCollision, Component)
 public:
  Ref<GameObject> Model;
  void OnTriggerEnter(Collider& other) override;
};

/// Wakes the FrontBackMove on the tractor.
class TractorCollide : public Component {
  TS_COMPONENT(TractorCollide, Component)
 public:
  Ref<GameObject> Model;
  void OnTriggerEnter(Collider& other) override;
};

/// Puts the ice on the line.
class IceCollide : public Component {
  TS_COMPONENT(IceCollide, Component)
 public:
  Ref<GameObject> Model;
  void OnTriggerEnter(Collider& other) override;
};

/// Blows up the bridge ahead, then shows the reverse prompt from 2 s to 10 s
/// and removes itself.
class ExplosionScriptTakeRev : public Component {
  TS_COMPONENT(ExplosionScriptTakeRev, Component)
 public:
  Ref<GameObject> HelpText;
  Ref<GameObject> Bg;
  Ref<GameObject> Explosion;
  Ref<GameObject> Bridge;
  void OnTriggerEnter(Collider& other) override;
  void ClearText();
  void ClearText1();
};

}  // namespace ts
