// The driver bot: drives a level headless with only the player's controls
// (throttle slider, brake, horn, steering and the station button), fed
// through the runner's input path. It looks at the line-side objects ahead
// as a player sees them (where they stand, which lamp is lit, which button
// shows) and keeps every rule, unless told to break one on purpose.
//
//   trackside_bot --level Level3 --train 0 [--break horn|signal|station|junction]
//                 [--expect complete|crash|timeout] [--data-dir DIR] [--verbose]
//
// Before the level it test-drives the chosen train on the flat test track
// (tools/bot/test_track.json) to learn how far it runs under the brake, as a
// driver would get to know a new engine. It prints one line of figures and
// exits 0 when the run ended as expected: completed with exactly the coins
// the rules pay, or (told to miss a junction) crashed into a hazard or ran
// out of time at the buffers of the wrong road.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/Devices.h"
#include "core/GameEnums.h"
#include "core/GameManager.h"
#include "driving/Junctions.h"
#include "driving/LevelManager.h"
#include "driving/TrainController.h"
#include "driving/TrainManager.h"
#include "lineside/HornZones.h"
#include "lineside/Signals.h"
#include "lineside/Stations.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/physics/Physics.h"
#include "platform/render/scene/MeshRenderer.h"
#include "platform/runner/Runner.h"

namespace {

using namespace ts;

struct Options {
  std::string level;
  int train = 0;
  std::string broken;  // the one rule broken on purpose
  std::string expect = "complete";
  std::string dataDir;
  bool verbose = false;
};

// One input step through the runner, exactly as a script would give it.
class Hands {
 public:
  Hands() : runner_(out_, err_) {}
  bool Do(const std::string& step) {
    out_.str("");
    err_.str("");
    int rc = runner_.Run(step, "bot");
    if (rc != 0) std::cerr << "bot: step \"" << step << "\" refused: " << err_.str();
    return rc == 0;
  }

 private:
  std::ostringstream out_, err_;
  Runner runner_;
};

// The route the train will take, from the start of the main line to the end
// station's rail, sampled every unit along the track.
struct Route {
  std::vector<Vec3> pts;
  std::vector<std::string> rails;  // rail object names along the way

  bool Contains(const std::string& rail) const { return std::find(rails.begin(), rails.end(), rail) != rails.end(); }

  // Distance along the route of the point nearest `p`, and how far off it lies.
  float Project(Vec3 p, float* off = nullptr, size_t from = 0, size_t to = SIZE_MAX) const {
    float best = 1e30f;
    size_t bi = 0;
    to = std::min(to, pts.size());
    for (size_t i = from; i < to; ++i) {
      float dx = pts[i].x - p.x, dz = pts[i].z - p.z;
      float d = dx * dx + dz * dz;
      if (d < best) {
        best = d;
        bi = i;
      }
    }
    if (off) *off = std::sqrt(best);
    return static_cast<float>(bi);
  }
};

RailCollider* RailNamed(const std::string& name) {
  GameObject* o = World::Get().FindByPath("/Track/" + name);
  if (!o) {
    World::Get().ForEachObject([&](GameObject& g) {
      if (!o && g.name == name && g.GetComponent<RailCollider>()) o = &g;
    });
  }
  return o ? o->GetComponent<RailCollider>() : nullptr;
}

// Where along `rc` the rail `child` leaves it: the spot nearest the child's first pose.
float BranchPoint(RailCollider& rc, RailCollider& child) {
  Vec3 start;
  Quat r;
  if (!child.PoseAt(0, 0, start, r)) return -1;
  float best = 1e30f, at = -1, len = rc.Length();
  for (float s = 0; s <= len; s += 0.5f) {
    Vec3 q;
    if (!rc.PoseAt(s, 0, q, r)) continue;
    float d = (q - start).LengthSq();
    if (d < best) {
      best = d;
      at = s;
    }
  }
  return at;
}

// The rail under `p`: nearest sampled track of any rail.
RailCollider* RailUnder(Vec3 p) {
  RailCollider* best = nullptr;
  float bestD = 1e30f;
  World::Get().ForEachObject([&](GameObject& g) {
    auto* rc = g.GetComponent<RailCollider>();
    if (!rc) return;
    float len = rc->Length();
    for (float s = 0; s <= len; s += 2) {
      Vec3 q;
      Quat r;
      if (!rc->PoseAt(s, 0, q, r)) continue;
      float d = (q.x - p.x) * (q.x - p.x) + (q.z - p.z) * (q.z - p.z);
      if (d < bestD) {
        bestD = d;
        best = rc;
      }
    }
  });
  return best;
}

bool BuildRoute(Route& route, std::string& err) {
  GameObject* end = World::Get().FindWithTag("EndStation");
  if (!end) {
    err = "the level has no end station";
    return false;
  }
  RailCollider* goal = RailUnder(end->position());
  if (!goal) {
    err = "no rail under the end station";
    return false;
  }
  // Walk back from the end station's rail to the rail that starts nowhere.
  std::vector<RailCollider*> chain{goal};
  while (!chain.back()->startAt.empty() && chain.size() < 32) {
    std::string from = chain.back()->startAt.substr(0, chain.back()->startAt.find('.'));
    RailCollider* parent = RailNamed(from);
    if (!parent) {
      err = "rail \"" + from + "\" not found";
      return false;
    }
    chain.push_back(parent);
  }
  std::reverse(chain.begin(), chain.end());
  for (size_t i = 0; i < chain.size(); ++i) {
    RailCollider* rc = chain[i];
    float until = rc->Length();
    if (i + 1 < chain.size()) {
      float p = BranchPoint(*rc, *chain[i + 1]);
      if (p < 0) {
        err = "rail \"" + chain[i + 1]->owner()->name + "\" is not built";
        return false;
      }
      until = p;
    }
    for (float s = 0; s < until; s += 1) {
      Vec3 q;
      Quat r;
      if (rc->PoseAt(s, 0, q, r)) route.pts.push_back(q);
    }
    route.rails.push_back(rc->owner()->name);
  }
  if (route.pts.size() < 10) {
    err = "the route is too short";
    return false;
  }
  return true;
}

struct Stop {
  enum Kind { kStation, kSignal, kEnd } kind;
  float at;  // where the locomotive's centre should come to rest
  float tolerance;
  PassangerStation* station = nullptr;
  SignalManager* signal = nullptr;
  bool done = false;
};

struct Limit {
  float from, to, speed;  // route distances and the highest displayed speed allowed
};

struct HornPlace {
  float from, to;
  GameObject* zone;
  bool blown = false;
};

struct Junction {
  float from, to;
  bool take;  // steer into the branch
  std::string button;
  bool held = false;
};

float ZoneLength(GameObject& o, float fallback) {
  if (auto* b = o.GetComponent<BoxCollider>()) return b->size.z;
  return fallback;
}

// Stopping distance under the brake from `v` units/s, learned on the test track.
struct BrakeModel {
  float a = 1, b = 0.05f;
  float Distance(float v) const { return v <= 0 ? 0 : a * v + b * v * v; }
};

struct Trip {
  bool complete = false, failed = false;
  bool timedOut = false;  // failed because the allowance ran out (else a crash)
  double seconds = 0;
  int coins = 0;
  int penalties = 0;
};

class Bot {
 public:
  Bot(const Options& o, BrakeModel m) : opt_(o), brake_(m) {}

  bool Plan(std::string& err) {
    if (!BuildRoute(route_, err)) return false;
    auto onRoute = [&](GameObject& g, float& s) {
      float off = 0;
      s = route_.Project(g.position(), &off);
      return off < 6.0f;
    };
    World::Get().ForEachObject([&](GameObject& g) {
      float s = 0;
      if (auto* st = g.GetComponent<PassangerStation>(); st && onRoute(g, s))
        stops_.push_back({Stop::kStation, s, 18, st, nullptr});
      if (auto* sg = g.GetComponent<SignalManager>(); sg && onRoute(g, s))
        stops_.push_back({Stop::kSignal, s - 16, 14, nullptr, sg});
      if (g.tag == "EndStation" && onRoute(g, s)) stops_.push_back({Stop::kEnd, s, ZoneLength(g, 40) / 2 - 12});
      if (g.name == "OverspeedTrigger" && onRoute(g, s)) {
        float h = ZoneLength(g, 20) / 2 + 6;
        limits_.push_back({s - h, s + h, 140});
      }
      if (g.GetComponent<SetHorn>() && onRoute(g, s)) {
        float h = ZoneLength(g, 30) / 2;
        horns_.push_back({s - h + 6, s + h, &g});
      }
      if (auto* tm = g.GetComponent<TurnManager>(); tm && onRoute(g, s)) {
        float h = ZoneLength(g, 40) / 2;
        bool take = false;
        if (TrackChanger* tc = tm->_trackChanger.get())
          if (Collider* branch = tc->NewTrack.get()) take = route_.Contains(branch->owner()->name);
        std::string btn = tm->_turn == TurnManager::turnmode::LEFT ? "LeftBtn" : "RightBtn";
        junctions_.push_back({s - h - 12, s + h, take, btn});
      }
    });
    std::sort(stops_.begin(), stops_.end(), [](const Stop& a, const Stop& b) { return a.at < b.at; });
    bool hasEnd = false;
    for (auto& s : stops_) hasEnd = hasEnd || s.kind == Stop::kEnd;
    if (!hasEnd) {
      err = "the end station is not on the route";
      return false;
    }
    return true;
  }

  size_t HornZones() const { return horns_.size(); }

  Trip Drive(Hands& hands) {
    Trip trip;
    const double t0 = Time::time;
    const int timeLimit = LevelManager::instance ? LevelManager::instance->LevelTime + 5 : 600;
    bool brakeHeld = false;
    float throttle = -1;
    size_t lastIdx = 0;
    bool firstHornSkipped = false;
    enum { kRun, kBraking, kWaiting } mode = kRun;
    // A dark sky wants the head-light.
    if (auto* env = World::Get().FindObjectOfType<Environment>())
      if (env->lightColor.r + env->lightColor.g + env->lightColor.b < 2.2f) hands.Do("click LightBtn");
    Stop* target = nullptr;
    auto setThrottle = [&](float t) {
      if (std::fabs(t - throttle) < 0.01f) return false;
      throttle = t;
      char buf[64];
      std::snprintf(buf, sizeof buf, "slider Throttle %.2f", t);
      hands.Do(buf);
      return true;
    };
    auto brake = [&](bool on) {
      if (on == brakeHeld) return false;
      brakeHeld = on;
      if (on) throttle = 0;  // the brake throws the throttle back
      hands.Do(on ? "press BrakeBtn" : "release BrakeBtn");
      return true;
    };
    while (Time::time - t0 < timeLimit) {
      GameManager* gm = GameManager::instance.get();
      TrainController* tc = TrainController::instance.get();
      TrainManager* tm = TrainManager::instance.get();
      if (!gm || !tc || !tm) break;
      if (gm->isGameOver) {
        trip.complete = tc->LC_PopUp && tc->LC_PopUp->activeSelf();
        trip.failed = !trip.complete;
        trip.timedOut = trip.failed && LevelManager::instance && LevelManager::instance->temp_time <= 0;
        break;
      }
      GameObject& loco = tm->gameObject();
      size_t from = lastIdx > 60 ? lastIdx - 60 : 0;
      const float s = route_.Project(loco.position(), nullptr, from, lastIdx + 200);
      lastIdx = static_cast<size_t>(s);
      // What the dial shows, rounded up: the bot never thinks itself slower than it is.
      const float v = tm->speed / 5.0f + 1.0f;
      const bool standing = tm->speed == 0;
      bool acted = false;

      // Horn: once inside each horn zone.
      for (auto& h : horns_) {
        if (h.blown || s < h.from || s > h.to || !h.zone->activeInHierarchy()) continue;
        h.blown = true;
        if (opt_.broken == "horn" && !firstHornSkipped) {
          firstHornSkipped = true;
          continue;
        }
        hands.Do("press HornBtn");
        hands.Do("frames 2");
        hands.Do("release HornBtn");
        acted = true;
      }
      // Steering: hold the button through a junction whose branch is our road.
      for (auto& j : junctions_) {
        bool want = j.take && opt_.broken != "junction" && s >= j.from && s <= j.to;
        if (want != j.held) {
          j.held = want;
          hands.Do((want ? "press " : "release ") + j.button);
          acted = true;
        }
      }
      // The next stop that still matters.
      Stop* next = nullptr;
      for (auto& st : stops_) {
        if (st.done) continue;
        if (st.kind == Stop::kSignal) {
          bool red = st.signal->Red && st.signal->Red->activeSelf();
          if (!red || opt_.broken == "signal") continue;
          if (s > st.at + st.tolerance) {
            st.done = true;
            continue;
          }
        }
        if (st.kind == Stop::kStation && opt_.broken == "station") continue;
        if (st.kind == Stop::kStation && s > st.at + st.tolerance) {
          st.done = true;
          continue;
        }
        next = &st;
        break;
      }
      const float margin = 4.0f + 0.06f * v;
      if (mode == kRun) {
        if (next && brake_.Distance(v) * 1.1f + margin >= next->at - s) {
          mode = kBraking;
          target = next;
        }
      }
      if (mode == kBraking) {
        if (target != next) {  // a signal turned green ahead of us
          mode = kRun;
          target = nullptr;
        } else if (!standing) {
          acted |= brake(true);
        } else if (s < target->at - target->tolerance) {
          // Stopped short: creep on and brake again.
          acted |= brake(false);
          mode = kRun;
        } else {
          mode = kWaiting;
        }
      }
      if (mode == kWaiting) {
        acted |= brake(true);
        if (target->kind == Stop::kStation) {
          if (target->station->Go && target->station->Go->activeSelf()) {
            target->done = true;
            mode = kRun;
          } else if (target->station->PickPassangerBtn && target->station->PickPassangerBtn->activeInHierarchy()) {
            hands.Do("click PickPassangerBtn");
            acted = true;
          }
        } else if (target->kind == Stop::kSignal) {
          if (!(target->signal->Red && target->signal->Red->activeSelf())) {
            target->done = true;
            mode = kRun;
          }
        }
        // At the end station the referee ends the level; nothing more to do.
      }
      if (mode == kRun) {
        acted |= brake(false);
        float want = 1.0f;
        // Creeping up to a stop we fell short of.
        if (next && next->at - s < 60 && v < 12) want = 0.35f;
        for (auto& l : limits_) {
          if (s > l.to) continue;
          const float lim = l.speed / 5.0f;
          const float ahead = std::max(0.0f, l.from - s);
          if (s >= l.from) {
            if (v > lim - 1) want = 0;
            if (v > lim + 0.5f) {
              acted |= brake(true);
              want = -1;
            }
          } else if (v > lim - 1 && brake_.Distance(v) - brake_.Distance(lim - 2) * 0.5f + margin >= ahead) {
            acted |= brake(true);
            want = -1;
          }
        }
        if (want >= 0) {
          if (brakeHeld) acted |= brake(false);
          acted |= setThrottle(want);
        }
      }
      if (!acted) hands.Do("frames 1");
      if (opt_.verbose && Time::frameCount % 60 == 0)
        std::fprintf(stderr, "t=%.0f s=%.0f v=%d mode=%d next=%.0f\n", Time::time - t0, s, tm->speed, mode,
                     next ? next->at : -1.0f);
    }
    if (brakeHeld) hands.Do("release BrakeBtn");
    for (auto& j : junctions_)
      if (j.held) hands.Do("release " + j.button);
    trip.seconds = Time::time - t0;
    if (GameManager::instance) trip.coins = GameManager::instance->totalCoins;
    return trip;
  }

 private:
  Options opt_;
  BrakeModel brake_;
  Route route_;
  std::vector<Stop> stops_;
  std::vector<Limit> limits_;
  std::vector<HornPlace> horns_;
  std::vector<Junction> junctions_;
};

// Runs until the dial shows `speed` (or it stops rising), then brakes to a
// stand; returns the speed braked from (units/s) and the distance it took.
bool BrakeTest(Hands& hands, int speed, float& v0, float& dist) {
  TrainManager* tm = TrainManager::instance.get();
  if (!tm) return false;
  hands.Do("slider Throttle 1");
  int last = -1, still = 0;
  for (int f = 0; f < 60 * 120 && tm->speed < speed; ++f) {
    hands.Do("frames 1");
    still = tm->speed == last ? still + 1 : 0;
    last = tm->speed;
    if (still > 240) break;  // top speed
  }
  auto* rv = tm->gameObject().parent() ? tm->gameObject().parent()->GetComponent<RailVehicle>() : nullptr;
  if (!rv) return false;
  v0 = rv->speed;
  const float start = rv->odometer;
  hands.Do("press BrakeBtn");
  for (int f = 0; f < 60 * 120 && tm->speed > 0; ++f) hands.Do("frames 1");
  dist = rv->odometer - start;
  hands.Do("release BrakeBtn");
  return true;
}

std::string TestTrack() {
  std::filesystem::path here = std::filesystem::path(__FILE__).parent_path();
  return (here / "test_track.json").string();
}

bool Learn(Hands& hands, BrakeModel& m, std::string& err) {
  if (!World::Get().LoadSceneNow(TestTrack(), &err)) return false;
  hands.Do("frames 2");
  float vHi = 0, dHi = 0, vLo = 0, dLo = 0;
  if (!BrakeTest(hands, 1000, vHi, dHi) || !BrakeTest(hands, 50, vLo, dLo)) {
    err = "the test drive found no train";
    return false;
  }
  // d = a v + b v^2 through both measurements.
  const float det = vHi * vLo * (vLo - vHi);
  if (std::fabs(det) < 1e-3f) {
    err = "the test drive gave no spread of speeds";
    return false;
  }
  m.b = (dLo * vHi - dHi * vLo) / det;
  m.a = (dHi - m.b * vHi * vHi) / vHi;
  if (m.b < 0) {
    m.b = 0;
    m.a = dHi / vHi;
  }
  return true;
}

int Main(int argc, char** argv) {
  Options opt;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
    if (a == "--level") opt.level = next();
    else if (a == "--train") opt.train = std::atoi(next().c_str());
    else if (a == "--break") opt.broken = next();
    else if (a == "--expect") opt.expect = next();
    else if (a == "--data-dir") opt.dataDir = next();
    else if (a == "--verbose") opt.verbose = true;
    else {
      std::fprintf(stderr,
                   "usage: trackside_bot --level NAME --train N [--break horn|signal|station|junction]\n"
                   "                     [--expect complete|crash|timeout] [--data-dir DIR] [--verbose]\n");
      return 2;
    }
  }
  if (opt.level.empty() || opt.train < 0 || opt.train > 8) {
    std::fprintf(stderr, "trackside_bot: --level and a --train 0..8 are needed\n");
    return 2;
  }
  std::string tmpDir;
  if (opt.dataDir.empty()) {
    char tmpl[] = "/tmp/trackside-bot-XXXXXX";
    if (char* d = mkdtemp(tmpl)) opt.dataDir = tmpDir = d;
  }
  trackside::Options go;
  go.headless = true;
  go.dataDir = opt.dataDir;
  std::string err;
  if (!trackside::InitGame(go, err)) {
    std::cerr << "trackside_bot: " << err << "\n";
    return 2;
  }
  trackside::StartAudio(true);
  GameEnums::i_CurrentTrainSelected = opt.train;
  Hands hands;
  BrakeModel model;
  if (!Learn(hands, model, err)) {
    std::cerr << "trackside_bot: test drive: " << err << "\n";
    return 2;
  }
  if (!World::Get().LoadSceneNow(opt.level, &err)) {
    std::cerr << "trackside_bot: " << err << "\n";
    return 2;
  }
  hands.Do("frames 2");
  const int coins0 = GameManager::instance ? GameManager::instance->totalCoins : 0;
  const int allowance = LevelManager::instance ? LevelManager::instance->LevelTime : 0;
  Bot bot(opt, model);
  if (!bot.Plan(err)) {
    std::cerr << "trackside_bot: " << opt.level << ": " << err << "\n";
    return 2;
  }
  Trip trip = bot.Drive(hands);
  // Every horn zone pays 100 when blown, and the end station 1000. A skipped
  // horn loses its 100 and the check takes 100; a red signal or a skipped
  // station costs 100.
  int expected = coins0 + 1000 + 100 * static_cast<int>(bot.HornZones());
  if (opt.broken == "horn") expected -= 200;
  if (opt.broken == "signal" || opt.broken == "station") expected -= 100;
  std::printf("%s train=%d break=%s result=%s time=%.1f allowance=%d coins=%d expected=%d\n", opt.level.c_str(),
              opt.train, opt.broken.empty() ? "none" : opt.broken.c_str(),
              trip.complete ? "complete" : (trip.failed ? (trip.timedOut ? "timeout" : "crash") : "unfinished"),
              trip.seconds, allowance, trip.coins - coins0, expected - coins0);
  World::Get().Reset();
  if (!tmpDir.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(tmpDir, ec);
  }
  bool ok = opt.expect == "crash"     ? trip.failed && !trip.timedOut
            : opt.expect == "timeout" ? trip.failed && trip.timedOut
                                      : trip.complete && trip.coins == expected;
  std::fflush(nullptr);
  if (DriverThreadsStarted()) _exit(ok ? 0 : 1);
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) { return Main(argc, argv); }
