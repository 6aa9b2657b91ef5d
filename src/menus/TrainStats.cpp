#include "menus/TrainStats.h"
#include "platform/engine/ReflectionBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/GameEnums.h"
#include "driving/TrainManager.h"
#include "driving/WheelManager.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Resources.h"

namespace ts {

TS_REFLECT(TrainStats) {
  c.Field("trains", &TrainStats::trains);
  c.Field("topSpeed", &TrainStats::topSpeed);
  c.Field("acceleration", &TrainStats::acceleration);
  c.Field("braking", &TrainStats::braking);
  c.Field("topSpeedBar", &TrainStats::topSpeedBar);
  c.Field("accelerationBar", &TrainStats::accelerationBar);
  c.Field("brakingBar", &TrainStats::brakingBar);
  c.Method("Show", &TrainStats::Show);
}

namespace {

constexpr float kFrame = 1.0f / 60;  // the frame the figures are driven at
constexpr float kDialPerUnit = 5;    // the dial shows whole units/s times 5
constexpr float kFrom = 100 / kDialPerUnit;

struct Body {
  float mass = 0;
  bool wheel = false;
  float dragspeed = 0;  // brake bite of a wheel
  bool lead = false;    // the body the throttle drags (the one carrying the TrainManager)
};

}  // namespace

// Drives the train the way a level does: torque added each frame and applied
// at the next physics step, drag shared out by mass, the rolling resistance,
// the spin cap; the brake throws the throttle back (the lead body's drag goes
// to 1) and draws each wheel's drag up at its own bite.
TrainStats::Figures TrainStats::Measure(const GameObject& train) {
  Figures out;
  auto* vehicle = train.GetComponent<RailVehicle>();
  if (!vehicle) return out;
  std::vector<Rigidbody*> rbs;
  train.GetComponentsInChildren(rbs);
  std::vector<Body> bodies;
  float mass = 0, cap = 1e9f, pull = 0;  // pull: force of full throttle, per frame of torque
  int wheels = 0;
  for (Rigidbody* rb : rbs) {
    Body b;
    b.mass = rb->mass;
    const GameObject& o = rb->gameObject();
    if (auto* wm = o.GetComponent<WheelManager>()) {
      b.wheel = true;
      b.dragspeed = wm->dragspeed;
      auto* info = o.GetComponent<WheelInfo>();
      const float radius = info && info->radius > 0 ? info->radius : vehicle->wheelRadius;
      cap = std::min(cap, WheelManager::kMaxSpin * radius);
      pull += TrainManager::kDriveTorque / radius;
      ++wheels;
    }
    b.lead = o.GetComponent<TrainManager>() != nullptr;
    mass += b.mass;
    bodies.push_back(b);
  }
  if (wheels == 0 || mass <= 0) return out;
  const float roll = std::max(0.0f, vehicle->rollingResistance), dt = Time::fixedDeltaTime;
  out.topSpeed = static_cast<int>(cap) * static_cast<int>(kDialPerUnit);

  // Full throttle from rest: no drag anywhere.
  float v = 0, t = 0, clock = 0, torque = 0;
  while (v < kFrom && t < 120) {
    torque += 1;  // one frame's worth of full-throttle torque
    t += kFrame;
    for (clock += kFrame; clock >= dt; clock -= dt) {
      v = std::min(cap, std::max(0.0f, v + pull * torque / mass * dt - roll * dt));
      torque = 0;
    }
  }
  out.zeroTo100 = t;

  // The brake from 100.
  std::vector<float> drag(bodies.size(), 0.0f);
  v = kFrom;
  t = clock = 0;
  float metres = 0;
  while (v > 0 && t < 300) {
    t += kFrame;
    for (size_t k = 0; k < bodies.size(); ++k) {
      if (bodies[k].lead) drag[k] = 1;
      if (bodies[k].wheel) drag[k] = Lerp(drag[k], WheelManager::kBrakeDrag, kFrame * bodies[k].dragspeed);
    }
    for (clock += kFrame; clock >= dt; clock -= dt) {
      float dragMass = 0;
      for (size_t k = 0; k < bodies.size(); ++k) dragMass += bodies[k].mass * drag[k];
      v *= std::max(0.0f, 1 - dragMass / mass * dt);
      v = v <= roll * dt ? 0 : v - roll * dt;
      metres += v * dt;
    }
  }
  out.stopFrom100 = metres;
  out.ok = true;
  return out;
}

void TrainStats::MeasureAll() {
  measured_ = true;
  figures_.assign(trains.size(), Figures{});
  for (size_t i = 0; i < trains.size(); ++i) {
    const GameObject* prefab = Resources::Load(trains[i]);
    if (prefab) figures_[i] = Measure(*prefab);
    if (!figures_[i].ok)
      LogError("garage", gameObject().Path() + ": no driving figures for train " + std::to_string(i) + " (prefab \"" +
                             trains[i] + "\")");
  }
}

const TrainStats::Figures& TrainStats::Of(int i) {
  static const Figures kNone;
  if (!measured_) MeasureAll();
  return i >= 0 && static_cast<size_t>(i) < figures_.size() ? figures_[static_cast<size_t>(i)] : kNone;
}

void TrainStats::Start() { Show(GameEnums::i_CurrentTrainSelected); }

void TrainStats::LateUpdate() {
  if (GameEnums::i_CurrentTrainSelected != shown_) Show(GameEnums::i_CurrentTrainSelected);
}

void TrainStats::Show(int i) {
  shown_ = i;
  const Figures& f = Of(i);
  // Bars against the best of the row: the fastest, the quickest away, the shortest stop.
  float bestTop = 0, bestAway = 1e9f, bestStop = 1e9f;
  for (const Figures& g : figures_) {
    if (!g.ok) continue;
    bestTop = std::max(bestTop, static_cast<float>(g.topSpeed));
    bestAway = std::min(bestAway, g.zeroTo100);
    bestStop = std::min(bestStop, g.stopFrom100);
  }
  char buf[32];
  auto set = [&](Ref<Text>& label, Ref<Image>& bar, const char* text, float share) {
    if (label) label->text = f.ok ? text : "-";
    if (bar) bar->fillAmount = f.ok ? std::clamp(share, 0.0f, 1.0f) : 0;
  };
  std::snprintf(buf, sizeof buf, "%d", f.topSpeed);
  set(topSpeed, topSpeedBar, buf, bestTop > 0 ? f.topSpeed / bestTop : 0);
  std::snprintf(buf, sizeof buf, "%.1f s", f.zeroTo100);
  set(acceleration, accelerationBar, buf, f.zeroTo100 > 0 ? bestAway / f.zeroTo100 : 0);
  std::snprintf(buf, sizeof buf, "%.0f m", f.stopFrom100);
  set(braking, brakingBar, buf, f.stopFrom100 > 0 ? bestStop / f.stopFrom100 : 0);
}

}  // namespace ts
