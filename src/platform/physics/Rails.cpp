// Rail colliders into the rail network, and the "along" placement key.
#include <cmath>
#include <nlohmann/json.hpp>
#include <sstream>
#include <unordered_map>

#include "platform/physics/PhysicsInternal.h"

namespace ts::physbridge {

namespace {

// Stream formatting keeps about six significant digits and drops trailing zeros, so 120 prints as
// "120" where std::to_string would give "120.000000".
std::string Num(double v) {
  std::ostringstream o;
  o << v;
  return o.str();
}

// The key must be present: operator[] on a const json object has no defined result for a missing
// key. Callers therefore test contains() first, or have already established which keys exist.
bool ReadNumber(const json& obj, const char* key, float& out, std::string& err, const std::string& where) {
  const json& v = obj[key];
  if (!v.is_number()) {
    err = where + "\"" + key + "\": expected a number, found " + JsonTypeName(v);
    return false;
  }
  out = v.get<float>();
  // A JSON number can be finite as a double yet too big for a float, for example 1e300, so
  // finiteness is tested after the narrowing.
  if (!std::isfinite(out)) {
    err = where + "\"" + key + "\": must be finite";
    return false;
  }
  return true;
}

// Checks the form of one piece: known keys, one kind, finite numbers. Limits on lengths and radii
// are not tested here; what the network refuses comes back as an exception from BuildPath, which
// both callers of BuildPath turn into a message.
bool ParsePiece(const json& p, size_t i, rail::PieceDesc& out, std::string& err) {
  const std::string where = "pieces[" + std::to_string(i) + "]: ";
  if (!p.is_object()) {
    err = where + "expected {\"straight\": length} or {\"arc\": radius, \"angle\": degrees}, found " + JsonTypeName(p);
    return false;
  }
  // Unknown keys are refused before anything is read, so a misspelt optional key such as "grad" is
  // reported instead of quietly giving a level piece.
  for (auto& [k, v] : p.items()) {
    (void)v;
    if (k != "straight" && k != "arc" && k != "angle" && k != "grade") {
      err = where + "unknown key \"" + k + "\" (expected straight, arc, angle or grade)";
      return false;
    }
  }
  const bool straight = p.contains("straight"), arc = p.contains("arc");
  // Equal flags mean both keys or neither: {"grade": 0.01} alone and {"straight": 10, "arc": 300}
  // both end here.
  if (straight == arc) {
    err = where + "give exactly one of \"straight\" (a length) or \"arc\" (a radius)";
    return false;
  }
  float grade = 0;
  if (p.contains("grade") && !ReadNumber(p, "grade", grade, err, where)) return false;
  if (straight) {
    if (p.contains("angle")) {
      err = where + "\"angle\" belongs to an arc, not a straight";
      return false;
    }
    float len = 0;
    if (!ReadNumber(p, "straight", len, err, where)) return false;
    out = rail::Straight(len, grade);
    return true;
  }
  float radius = 0, angle = 0;
  if (!ReadNumber(p, "arc", radius, err, where)) return false;
  if (!p.contains("angle")) {
    err = where + "an arc needs \"angle\" (degrees, + turns right)";
    return false;
  }
  if (!ReadNumber(p, "angle", angle, err, where)) return false;
  out = rail::Arc(radius, angle, grade);
  return true;
}

}  // namespace

std::string RailLabel(const RailCollider& rc) {
  return "RailCollider on " + (rc.owner() ? rc.owner()->Path() : std::string("?"));
}

bool ParseRailRef(const std::string& text, const char* field, rail::PathRef& out, std::string& err) {
  out = {};
  if (text.empty()) return true;
  // The last dot separates the two names, so "Yard.East.branch" gives rail "Yard.East" and point
  // "branch". Object names may contain dots, point names used in a reference may not.
  size_t dot = text.rfind('.');
  if (dot == std::string::npos || dot == 0 || dot + 1 == text.size()) {
    err = std::string(field) + " \"" + text + "\": expected \"RailObjectName.pointName\"";
    return false;
  }
  out.path = text.substr(0, dot);
  out.point = text.substr(dot + 1);
  return true;
}

// Translates the fields without looking at the network: referenced rails are only named in `out`,
// and the caller has to get them built before it passes the description to BuildPath. On failure
// `out` is left partly filled and must not be used.
bool MakePathDesc(const RailCollider& rc, const std::string& name, Vec3 start, float headingDeg, rail::PathDesc& out,
                  std::string& err) {
  out = {};
  out.name = name;
  out.start = rail::Pose{start, headingDeg, 0};
  const json& pieces = *rc.pieces;
  const json& points = *rc.points;
  if (!pieces.is_array() || pieces.empty()) {
    err = "pieces: expected a list like [{\"straight\": 120}, {\"arc\": 300, \"angle\": 25}], found " +
          (pieces.is_array() ? std::string("an empty list") : JsonTypeName(pieces));
    return false;
  }
  for (size_t i = 0; i < pieces.size(); ++i) {
    rail::PieceDesc d;
    if (!ParsePiece(pieces[i], i, d, err)) return false;
    out.pieces.push_back(d);
  }
  // A null `points` counts as no named points; any other non-object is an error.
  if (!points.is_object() && !points.is_null()) {
    err = "points: expected {\"name\": distance along the rail}, found " + JsonTypeName(points);
    return false;
  }
  if (points.is_object()) {
    for (auto& [k, v] : points.items()) {
      if (v.is_number()) {
        out.points.push_back(rail::At(k, v.get<float>()));
      } else if (v.is_object() && v.size() == 1 && v.contains("endOfPiece") && v["endOfPiece"].is_number_integer()) {
        out.points.push_back(rail::AtEndOf(k, v["endOfPiece"].get<int>()));
      } else {
        err = "points[\"" + k + "\"]: expected a distance along the rail or {\"endOfPiece\": index}, found " +
              JsonTypeName(v);
        return false;
      }
    }
  }
  if (!ParseRailRef(rc.startAt, "startAt", out.startAt, err)) return false;
  if (!ParseRailRef(rc.endAt, "endAt", out.endAt, err)) return false;
  return true;
}

// Asks for the nearest piece of all first and only then for the nearest enabled one. With a
// disabled leg at distance 2 and an enabled leg also at 2, the enabled leg wins; with the enabled
// one at 5, the disabled piece is returned, so callers can't assume the result is enabled. The
// first Locate stands outside the try, which lets the error for an empty network reach the caller.
rail::LocateResult LocateTrack(const rail::RailNetwork& net, Vec3 pos) {
  const rail::LocateResult any = net.Locate(pos, false);
  if (net.IsEnabled(any.piece)) return any;
  try {
    const rail::LocateResult on = net.Locate(pos, true);
    if (on.distance <= any.distance + rail::RailNetwork::kJoinTolerance) return on;
  } catch (const rail::RailError&) {
    // Nothing is enabled: ride the nearest.
  }
  return any;
}

// --- the scene's network ---------------------------------------------------

Rails::Entry* Rails::Find(const RailCollider* rc) {
  // Compares the plain pointer, not the Ref, so an entry can be matched without relying on the Ref
  // still resolving. `raw` is only ever compared, never dereferenced.
  for (auto& e : entries_)
    if (e.raw == rc) return &e;
  return nullptr;
}

Rails::Entry* Rails::FindNamed(const std::string& name) {
  // Built before waiting before refused, when names clash.
  auto rank = [](State s) { return s == State::Built ? 0 : s == State::Pending ? 1 : 2; };
  Entry* found = nullptr;
  for (auto& e : entries_) {
    const RailCollider* rc = e.rc.get();
    if (!rc || rc->owner()->name != name) continue;
    // The strict comparison keeps the earliest entry among those of equal rank.
    if (!found || rank(e.state) < rank(found->state)) found = &e;
  }
  return found;
}

// Adding a rail can also complete others that were waiting for it, since Flush retries every
// pending entry. Adding the same collider twice changes nothing.
void Rails::Add(RailCollider* rc) {
  if (dirty_) Rebuild();
  if (Find(rc)) return;
  Entry e;
  e.rc = rc;
  e.raw = rc;
  e.enabled = rc->isActiveAndEnabled();
  entries_.push_back(std::move(e));
  pending_ = true;
  Flush(false);
}

void Rails::Remove(const RailCollider* rc) {
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if (it->raw != rc) continue;
    // Only marks the network as out of date. The rebuild waits for the next Add or Flush, so
    // unloading many rails costs one rebuild. An entry that was never built has left nothing in
    // the network and needs none.
    if (it->state == State::Built) dirty_ = true;
    entries_.erase(it);
    return;
  }
}

void Rails::SetEnabled(const RailCollider* rc, bool on) {
  Entry* e = Find(rc);
  if (!e) return;
  // The flag is stored whatever the state, because TryBuild hands it to the network when the rail
  // is built. A switch thrown while the rail is pending or a rebuild is due is therefore not lost.
  e->enabled = on;
  if (e->state == State::Built && !dirty_) net_.SetPathEnabled(e->path, on);
}

rail::PathId Rails::PathOf(const RailCollider* rc) const {
  for (auto& e : entries_)
    if (e.raw == rc) return e.state == State::Built && !dirty_ ? e.path : rail::kNone;
  return rail::kNone;
}

// Only empties the network and puts the entries back in the queue; Flush does the building. Failed
// rails become pending too and get another try, for instance when the rail whose name they clashed
// with has gone.
void Rails::Rebuild() {
  net_ = rail::RailNetwork{};
  ++generation_;
  dirty_ = false;
  for (size_t i = 0; i < entries_.size();) {
    if (!entries_[i].rc) {
      // The index stays put after an erase, since the next entry has moved into this place.
      entries_.erase(entries_.begin() + static_cast<long>(i));
      continue;
    }
    entries_[i].state = State::Pending;
    entries_[i].path = rail::kNone;
    entries_[i].waitingFor.clear();
    ++i;
  }
  pending_ = !entries_.empty();
}

// Returns true when the entry was settled, built or failed, and false when it still waits. Failure
// counts as progress because rails that start from this one can then be refused in turn. An entry
// whose collider is gone fails with false, as nothing depends on it: FindNamed skips it.
bool Rails::TryBuild(Entry& e) {
  RailCollider* rc = e.rc.get();
  if (!rc) {
    e.state = State::Failed;
    return false;
  }
  const std::string label = RailLabel(*rc);
  const std::string& name = rc->owner()->name;
  const WorldXf xf = WorldPose(rc->gameObject());
  rail::PathDesc desc;
  std::string err;
  if (!MakePathDesc(*rc, name, xf.pos, HeadingOf(xf.rot), desc, err)) {
    LogError("physics", label + ": " + err + "; the rail is not built");
    e.state = State::Failed;
    return true;
  }
  for (const rail::PathRef* ref : {&desc.startAt, &desc.endAt}) {
    if (ref->path.empty()) continue;
    const char* field = ref == &desc.startAt ? "startAt" : "endAt";
    Entry* dep = FindNamed(ref->path);
    if (dep && dep->state == State::Failed) {
      LogError("physics", label + ": " + field + " names rail \"" + ref->path +
                              "\", which could not be built; the rail is not built");
      e.state = State::Failed;
      return true;
    }
    if (!dep || dep->state != State::Built) {
      // Kept rather than logged, since the missing rail may simply not have woken yet. Flush
      // prints it only when asked to report. A rail that names itself finds its own pending entry
      // and waits here as well.
      e.waitingFor = std::string(field) + " \"" + ref->path + "." + ref->point + "\" names rail \"" + ref->path +
                     (dep ? "\", which is itself waiting for another rail (do the rails start from each other?)"
                          : "\", which is not in the scene (rails are found by object name)");
      return false;
    }
  }
  // Names are how references find rails, so the first rail built under a name keeps it and later
  // ones are refused.
  if (net_.FindPath(name) != rail::kNone) {
    LogError("physics", label + ": another rail object is already named \"" + name +
                            "\"; rail object names must be unique; the rail is not built");
    e.state = State::Failed;
    return true;
  }
  desc.enabled = e.enabled;
  try {
    e.path = net_.BuildPath(desc);
    e.state = State::Built;
  } catch (const std::exception& ex) {
    LogError("physics", label + ": " + ex.what() + "; the rail is not built");
    e.state = State::Failed;
  }
  return true;
}

void Rails::Flush(bool report) {
  if (dirty_) Rebuild();
  if (!pending_) return;
  // Repeats until a pass settles nothing, so waking order does not matter. With C from B, B from
  // A, and entries in the order C, B, A, the first pass builds A, the second B, the third C, and
  // the fourth ends the loop. Each repeat needs at least one entry to have left Pending, so rails
  // that wait for each other cannot keep it running.
  for (bool progress = true; progress;) {
    progress = false;
    for (size_t i = 0; i < entries_.size(); ++i)
      if (entries_[i].state == State::Pending && TryBuild(entries_[i])) progress = true;
  }
  pending_ = false;
  for (auto& e : entries_) {
    if (e.state != State::Pending) continue;
    if (!report) {
      pending_ = true;
      continue;
    }
    if (RailCollider* rc = e.rc.get())
      LogError("physics", RailLabel(*rc) + ": " + e.waitingFor + "; the rail is not built");
    // Once refused, a rail is not retried when its missing partner arrives later; only Rebuild
    // makes it pending again.
    e.state = State::Failed;
  }
}

void Rails::Reset() {
  entries_.clear();
  net_ = rail::RailNetwork{};
  // The counter goes on rather than back to 1, so a generation remembered from the previous scene
  // does not match the new one.
  ++generation_;
  dirty_ = false;
  pending_ = false;
}

// --- "along" -----------------------------------------------------------------

namespace {

// Rails worked out for the scene file being loaded (its staging tree), kept
// while the same file places object after object along them, with the
// file's objects by name (the tree is complete when the keys are handled).
struct AlongCache {
  Handle root;
  rail::RailNetwork net;
  std::unordered_map<std::string, std::vector<GameObject*>> byName;
};

AlongCache& Cache() {
  static AlongCache c;
  return c;
}

void Index(GameObject& o, AlongCache& c) {
  // Objects that share a name are all kept, so RailObject can tell a unique rail from an ambiguous
  // one.
  c.byName[o.name].push_back(&o);
  for (auto& ch : o.children()) Index(*ch, c);
}

AlongCache& CacheFor(GameObject& top) {
  AlongCache& c = Cache();
  // A different root means a different tree, so the built rails and the raw object pointers of the
  // last one are dropped together.
  if (c.root != top.handle()) {
    c.root = top.handle();
    c.net = rail::RailNetwork{};
    c.byName.clear();
    Index(top, c);
  }
  return c;
}

// "/A/B" below the staging root (which is no object of the scene).
std::string ScenePath(const GameObject& o, const GameObject& top) {
  std::string p;
  for (const GameObject* x = &o; x && x != &top; x = x->parent()) p = "/" + x->name + p;
  return p;
}

// Only objects with a RailCollider compete for the name: a signpost called "MainLine" beside the
// rail "MainLine" is no clash, two such rails are.
bool RailObject(GameObject& top, const std::string& name, GameObject*& out, std::string& err) {
  AlongCache& c = CacheFor(top);
  auto it = c.byName.find(name);
  std::vector<GameObject*> rails;
  if (it != c.byName.end())
    for (GameObject* o : it->second)
      if (o->GetComponent<RailCollider>()) rails.push_back(o);
  if (rails.size() == 1) {
    out = rails[0];
    return true;
  }
  if (rails.size() > 1)
    err = "two rail objects are named \"" + name + "\" (" + ScenePath(*rails[0], top) + ", " +
          ScenePath(*rails[1], top) + ")";
  else if (it != c.byName.end())
    err = "object \"" + name + "\" (" + ScenePath(*it->second[0], top) + ") has no RailCollider";
  else err = "no rail object named \"" + name + "\" in this scene";
  return false;
}

// Builds the rails this one refers to first, then the rail itself, into the cached network. The
// lookup by name at the top lets later objects on the same rail reuse it. `railObj` must have a
// RailCollider, which RailObject guarantees for its results.
bool BuildInto(rail::RailNetwork& net, GameObject& top, GameObject& railObj, int depth, rail::PathId& out,
               std::string& err) {
  out = net.FindPath(railObj.name);
  if (out != rail::kNone) return true;
  // A path enters the network only after its references, so a loop such as A from B from A is
  // never found by name and would recurse without end. The limit stops it, and also refuses an
  // honest chain deeper than this.
  if (depth > 32) {
    err = "rail \"" + railObj.name + "\" starts from rails that start from it again";
    return false;
  }
  const RailCollider& rc = *railObj.GetComponent<RailCollider>();
  const WorldXf xf = WorldPose(railObj);
  rail::PathDesc desc;
  if (!MakePathDesc(rc, railObj.name, xf.pos, HeadingOf(xf.rot), desc, err)) {
    err = "rail \"" + railObj.name + "\": " + err;
    return false;
  }
  for (const rail::PathRef* ref : {&desc.startAt, &desc.endAt}) {
    if (ref->path.empty()) continue;
    GameObject* dep = nullptr;
    rail::PathId depPath;
    // `depPath` is not needed afterwards: BuildPath resolves the reference by the names in `desc`.
    if (!RailObject(top, ref->path, dep, err) || !BuildInto(net, top, *dep, depth + 1, depPath, err)) {
      err = "rail \"" + railObj.name + "\" " + (ref == &desc.startAt ? "startAt" : "endAt") + ": " + err;
      return false;
    }
  }
  try {
    out = net.BuildPath(desc);
  } catch (const std::exception& ex) {
    err = ex.what();
    return false;
  }
  return true;
}

}  // namespace

// The object is moved only after every check has passed, so a failure leaves its placement as it
// was.
bool PlaceAlong(GameObject& obj, const json& v, std::string& err) {
  static const char* kUsage =
      "expected {\"rail\": \"RailObject\", \"at\": distance, \"side\": 0, \"height\": 0, \"yaw\": 0}";
  if (!v.is_object()) {
    err = std::string(kUsage) + ", found " + JsonTypeName(v);
    return false;
  }
  for (auto& [k, x] : v.items()) {
    (void)x;
    if (k != "rail" && k != "at" && k != "side" && k != "height" && k != "yaw") {
      err = "unknown key \"" + k + "\" (expected rail, at, side, height or yaw)";
      return false;
    }
  }
  if (!v.contains("rail") || !v["rail"].is_string()) {
    err = std::string("\"rail\": the rail object's name is missing; ") + kUsage;
    return false;
  }
  if (!v.contains("at")) {
    err = std::string("\"at\": the distance along the rail is missing; ") + kUsage;
    return false;
  }
  float at = 0, side = 0, height = 0, yaw = 0;
  if (!ReadNumber(v, "at", at, err, "")) return false;
  if (v.contains("side") && !ReadNumber(v, "side", side, err, "")) return false;
  if (v.contains("height") && !ReadNumber(v, "height", height, err, "")) return false;
  if (v.contains("yaw") && !ReadNumber(v, "yaw", yaw, err, "")) return false;
  const std::string railName = v["rail"].get<std::string>();

  GameObject* top = &obj;
  while (top->parent()) top = top->parent();
  GameObject* railObj = nullptr;
  if (!RailObject(*top, railName, railObj, err)) return false;

  AlongCache& cache = CacheFor(*top);
  rail::PathId path;
  if (!BuildInto(cache.net, *top, *railObj, 0, path, err)) return false;
  const float length = cache.net.PathLength(path);
  // Both ends are allowed: on a rail of length 200, 0 and 200 are valid and 200.5 is refused.
  if (at < 0 || at > length) {
    err = "\"at\" " + Num(at) + " is off rail \"" + railName + "\" (0 to " + Num(length) + ")";
    return false;
  }
  rail::PlacedPose pp = cache.net.PointPose(path, at, side);
  // Height is added along world up, so on a grade the object is raised vertically and not at right
  // angles to the track.
  obj.SetPosition(pp.position + Vec3::Up() * height);
  // Multiplying on the right turns the object within the track's frame: yaw 0 faces along the
  // rail, 180 back along it, whatever the rail's own heading.
  obj.SetRotation(pp.rotation * Quat::Euler(0, yaw, 0));
  return true;
}

}  // namespace ts::physbridge
