// The prize wheel: one spin per reward day. The outcome is drawn before the
// wheel moves; the wheel then turns forward one or two full turns plus the
// drawn segment's angle, so it comes to rest on that segment, and the prize
// is paid when it stops. The free-spin segment re-arms the day's spin.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/widgets/Widgets.h"

namespace ts {

class SpinWheel : public Component {
  TS_COMPONENT(SpinWheel, Component)
 public:
  std::vector<int> prize;                    ///< one entry per segment; the count sets the segment angle
  std::vector<std::string> animationCurves;  ///< easing names (ease-out, 0 to 1), one drawn per spin
  int itemNumber = 0;
  bool isTesting = false;
  Ref<GameObject> NoSpinLeft;
  Ref<GameObject> videosNotAvailable;

  // Our own: upright prize labels that ride round with the wheel, centred
  // `labelRadius` canvas units from its middle (optional).
  std::vector<Ref<GameObject>> segmentLabels;
  float labelRadius = 150;
  /// 0 draws one or two full turns per spin; 1 or 2 always turns that many (tests, attract screens).
  int fixedTurns = 0;

  bool spinning() const { return spinning_; }
  float anglePerItem() const { return anglePerItem_; }
  int randomTime() const { return randomTime_; }
  /// The wheel's angle in degrees, 0 to under 360.
  float Angle() const;

  void Start() override;
  void Update() override;
  void OnDisable() override;

  void CheckForNoSpinLeft();
  void DoSpin();
  Sequence SpinTheWheel(float time, float maxAngle);
  void GivePrize();
  /// The wheel panel's watch-video button: a completed video gives the day's spin back.
  void ShowRewardedVideo();

  /// The easing curves the wheel knows, by name.
  static bool KnownCurve(const std::string& name);
  static float Curve(const std::string& name, float t);

 private:
  void SetAngle(float degrees);
  void PlaceLabels(float degrees);
  void Settle();
  bool spinning_ = false;
  float anglePerItem_ = 0;
  int randomTime_ = 0;
  uint64_t spin_ = 0;
  float targetAngle_ = 0;  // where the running spin ends
  Sequence HideVideoMessage();
  uint64_t message_ = 0;
};

}  // namespace ts
