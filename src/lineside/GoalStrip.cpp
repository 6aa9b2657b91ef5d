/*
 * Works out what lies ahead of the locomotive and shows it as text, colours and a warning banner.
 * Start collects stops, signals and overspeed zones once; LateUpdate then finds the nearest of
 * each kind in the direction of travel and rewrites the labels. The speed, gear and brake state
 * come from TrainManager and TrainController, and the clock's colour depends on LevelManager's
 * remaining time.
 */
#include "lineside/GoalStrip.h"

#include <cmath>
#include <cstdio>

#include "driving/LevelManager.h"
#include "driving/TrainController.h"
#include "driving/TrainManager.h"
#include "lineside/Signals.h"
#include "lineside/Stations.h"
#include "platform/engine/ReflectionBuilder.h"
#include "platform/physics/Physics.h"

namespace ts {

TS_REFLECT(GoalStrip) {
  c.Field("stopText", &GoalStrip::stopText);
  c.Field("signalText", &GoalStrip::signalText);
  c.Field("limitText", &GoalStrip::limitText);
  c.Field("warning", &GoalStrip::warning);
  c.Field("warningText", &GoalStrip::warningText);
  c.Field("speedLimit", &GoalStrip::speedLimit);
  c.Field("limitShownFrom", &GoalStrip::limitShownFrom);
  c.Field("clockRedBelow", &GoalStrip::clockRedBelow);
  c.Field("clockRed", &GoalStrip::clockRed);
  c.Field("armedNoticeSeconds", &GoalStrip::armedNoticeSeconds);
  c.Field("stopDistance", &GoalStrip::stopDistance);
  c.Field("signalDistance", &GoalStrip::signalDistance);
  c.Field("signalRed", &GoalStrip::signalRed);
  c.Field("limitDistance", &GoalStrip::limitDistance);
  c.Field("overSpeed", &GoalStrip::overSpeed);
}

void GoalStrip::Start() {
  // The line's marks are fixed for the level: found once, read every frame.
  World::Get().ForEachObject([&](GameObject& o) {
    float half = 0;
    if (auto* box = o.GetComponent<BoxCollider>()) half = box->size.z * 0.5f;
    // The first matching branch wins, so an object gets one mark at most. Signals keep half length
    // 0 and are measured to their position.
    if (o.tag == "EndStation" || o.GetComponent<PassangerStation>()) marks_.push_back({&o, half, 0});
    else if (o.GetComponent<SignalManager>()) marks_.push_back({&o, 0, 1});
    else if (o.name == "OverspeedTrigger") marks_.push_back({&o, half, 2});
  });
}

void GoalStrip::LateUpdate() {
  TrainManager* tm = TrainManager::instance.get();
  // Looked up here and kept, with a fresh search each frame until an object tagged "Engine"
  // exists.
  if (!engine_) engine_ = World::Get().FindWithTag("Engine");
  GameObject* loco = engine_.get();
  if (!tm || !loco) return;
  const Vec3 at = loco->position();
  Vec3 ahead = loco->forward();
  // In reverse the train travels against its forward axis, so what counts as ahead flips too.
  if (tm->isReverse) ahead = ahead * -1.0f;
  stopDistance = signalDistance = limitDistance = -1;
  for (const Mark& m : marks_) {
    GameObject* o = m.object.get();
    if (!o || !o->activeInHierarchy()) continue;
    if (m.kind == 0) {
      auto* st = o->GetComponent<PassangerStation>();
      if (st && st->YesGo) continue;  // served: the next stop is further on
    }
    // Straight-line metres to the volume's near end: on a curving line the next
    // stop can lie well off the train's axis, so only "behind" is ruled out.
    const Vec3 d = o->position() - at;
    // The half length keeps a volume in play while the train is still inside it: with its centre 5
    // m behind and a half length of 20, the sum is 15 and the distance below becomes 0.
    if (Dot(d, ahead) + m.halfLength < 0) continue;
    const float dist = std::max(0.0f, d.Length() - m.halfLength);
    float& best = m.kind == 0 ? stopDistance : m.kind == 1 ? signalDistance : limitDistance;
    // A negative best means nothing has been found yet. signalRed is taken along with each new
    // nearest signal, so a farther one cannot overwrite it.
    if (best < 0 || dist < best) {
      best = dist;
      if (m.kind == 1) {
        auto* s = o->GetComponent<SignalManager>();
        signalRed = s && s->Red && s->Red->activeSelf();
      }
    }
  }
  char buf[64];
  auto put = [&](const Ref<Text>& label, const char* text) {
    if (label && label->text != text) label->text = text;
  };
  if (stopDistance >= 0) std::snprintf(buf, sizeof buf, "Station %d m", static_cast<int>(std::lround(stopDistance)));
  else std::snprintf(buf, sizeof buf, "Station -");
  put(stopText, buf);
  if (signalDistance >= 0)
    std::snprintf(buf, sizeof buf, "Signal %d m: %s", static_cast<int>(std::lround(signalDistance)),
                  signalRed ? "RED" : "GREEN");
  else std::snprintf(buf, sizeof buf, "Signal -");
  put(signalText, buf);
  // The distance is tested first because signalRed keeps its old value when no signal is ahead.
  if (signalText)
    signalText->color = signalDistance < 0 ? Color{1, 1, 1, 0.7f}
                        : signalRed        ? Color{1, 0.35f, 0.3f, 1}
                                           : Color{0.45f, 0.95f, 0.45f, 1};

  const bool limitNear = limitDistance >= 0 && limitDistance <= limitShownFrom;
  const bool armed = TrainController::instance && TrainController::instance->isPanicBrakes;
  overSpeed = limitNear && tm->speed > speedLimit;
  if (limitNear) std::snprintf(buf, sizeof buf, "Limit %d | %d", speedLimit, tm->speed);
  else std::snprintf(buf, sizeof buf, "Speed %d", tm->speed);
  put(limitText, buf);
  if (limitText)
    limitText->color = overSpeed ? Color{1, 0.35f, 0.3f, 1} : limitNear ? Color{1, 0.88f, 0.3f, 1} : Color{1, 1, 1, 1};
  // The arming is news for a few seconds; after that only over-speed shows.
  if (armed && armedLeft_ < 0) armedLeft_ = armedNoticeSeconds;
  const bool armedNews = armed && armedLeft_ > 0;
  if (armedNews) armedLeft_ = std::max(0.0f, armedLeft_ - Time::deltaTime);
  if (warning) {
    const bool show = overSpeed || armedNews;
    if (warning->activeSelf() != show) warning->SetActive(show);
    if (show && warningText)
      put(warningText, armedNews ? "Too Fast! Emergency Brake Armed" : "Too Fast! Slow Down Below The Limit");
  }

  // The clock: red once the allowance is nearly gone.
  if (LevelManager* lm = LevelManager::instance.get();
      lm && TrainController::instance && TrainController::instance->Time_text) {
    Text& clock = *TrainController::instance->Time_text;
    // The clock's own colour is saved before the first change, so it can be restored if the time
    // rises above the threshold again.
    if (!clockColorKnown_) {
      clockColor_ = clock.color;
      clockColorKnown_ = true;
    }
    clock.color = lm->temp_time <= clockRedBelow ? clockRed : clockColor_;
  }
}

}  // namespace ts
