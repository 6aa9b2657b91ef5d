/*
 * Builds rail track from straight and arc pieces joined at shared nodes, and tells where something
 * riding on it is. BuildPath cuts a path description at its named points, tries out the geometry,
 * then adds the pieces through AddPiece, which links both ends of each one to nodes. Queries turn
 * a path distance into a cursor (piece, s, direction) and a cursor into a position through
 * SampleUnchecked, the same formula the building code uses to find where pieces end. Advance walks
 * a cursor across nodes by following their links to enabled pieces. Ids are indexes into vectors
 * that this code appends to and does not erase from, so they stay valid while references into
 * those vectors may not.
 */
#include "platform/physics/core/RailNetwork.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <tuple>

namespace ts::rail {

namespace {

// Points closer than this to a piece boundary snap onto the boundary node
// instead of cutting off a sliver of track.
constexpr double kSplitEpsilon = 1e-3;
// Sample() accepts this much float drift past either end of a piece.
constexpr float kSampleSlack = 1e-3f;
// Kept below kSplitEpsilon so that the parts BuildPath cuts at named points are long enough to
// pass MakeGeometry.
constexpr float kMinPieceLength = 1e-4f;

// Unit horizontal direction of a heading: 0 degrees is +Z and 90 is +X.
Vec3 PlanDir(float headingDeg) {
  float h = headingDeg * kDeg2Rad;
  return {std::sin(h), 0, std::cos(h)};
}

// PlanDir turned by +90 degrees: heading 0 gives +X, heading 90 gives -Z. Arc centres, side
// offsets and the angle recovery in Locate depend on this sign.
Vec3 PlanRight(float headingDeg) {
  float h = headingDeg * kDeg2Rad;
  return {std::cos(h), 0, -std::sin(h)};
}

// Result is in [0, 360). fmod keeps the sign, so -90 becomes 270. A tiny negative such as -1e-9
// rounds to exactly 360 after the addition, which the second test turns into 0.
float Wrap360(float deg) {
  float d = std::fmod(deg, 360.0f);
  if (d < 0) d += 360.0f;
  if (d >= 360.0f) d = 0;
  return d;
}


std::string Fmt(Vec3 v) {
  std::ostringstream o;
  o << "(" << v.x << ", " << v.y << ", " << v.z << ")";
  return o.str();
}

// Streams its arguments into one message. Being noreturn lets callers such as GetPoint end with it
// instead of a return value.
template <typename... Args>
[[noreturn]] void Fail(const Args&... args) {
  std::ostringstream o;
  (o << ... << args);
  throw RailError(o.str());
}

}  // namespace

// --- building -----------------------------------------------------------------

RailNetwork::Piece RailNetwork::MakeGeometry(const PieceDesc& d, const Pose& start, const std::string& where) {
  if (!Finite(start.position) || !std::isfinite(start.headingDeg)) Fail(where, ": start pose is not finite");
  // Grade is rise per unit of track, the sine of the slope. At 1 the track would be vertical and
  // horiz, which divides the arc length below, would be 0.
  if (!std::isfinite(d.grade) || std::fabs(d.grade) >= 1.0f)
    Fail(where, ": grade ", d.grade, " must be a rise per unit length between -1 and 1");
  Piece p;
  p.desc = d;
  p.start = start.position;
  p.startHeading = Wrap360(start.headingDeg);
  // Plan distance covered per unit of track. Grade 0.6 gives 0.8: 10 units of track advance 8 in
  // plan and climb 6.
  p.horiz = std::sqrt(1.0f - d.grade * d.grade);
  if (d.kind == PieceKind::Straight) {
    if (!std::isfinite(d.length) || d.length < kMinPieceLength)
      Fail(where, ": straight length ", d.length, " must be positive");
    p.length = d.length;
    p.endHeading = p.startHeading;
  } else {
    if (!std::isfinite(d.radius) || d.radius <= 0) Fail(where, ": arc radius ", d.radius, " must be positive");
    if (!std::isfinite(d.angleDeg) || d.angleDeg == 0 || std::fabs(d.angleDeg) > 360.0f)
      Fail(where, ": arc angle ", d.angleDeg, " must be non-zero and within +-360 degrees");
    // Radius and angle describe the circle seen from above, so a sloped arc is longer than its
    // plan. Radius 10 over 90 degrees is 15.71 in plan, and 19.63 of track at grade 0.6.
    p.length = d.radius * std::fabs(d.angleDeg) * kDeg2Rad / p.horiz;
    if (p.length < kMinPieceLength) Fail(where, ": arc is shorter than ", kMinPieceLength);
    p.endHeading = Wrap360(p.startHeading + d.angleDeg);
    float side = d.angleDeg > 0 ? 1.0f : -1.0f;
    // A positive angle turns right, so the centre lies to the right of the start; a negative one
    // puts it on the left. The centre keeps the start's height, which SampleUnchecked relies on
    // when it adds the climb.
    p.center = p.start + PlanRight(p.startHeading) * (side * d.radius);
  }
  return p;
}

NodeId RailNetwork::MakeNode(Vec3 position) {
  nodes_.push_back(Node{position, {}});
  return static_cast<NodeId>(nodes_.size() - 1);
}

// The piece must already be in pieces_. A piece with both ends on one node gets two links there,
// told apart by atStart.
void RailNetwork::Link(NodeId node, PieceId piece, bool atStart) {
  const Piece& p = pieces_[piece];
  // Points from the node into the piece, so the end uses the reversed end heading. Slope is left
  // out; Advance compares it with a plan direction too.
  Vec3 leave = atStart ? PlanDir(p.startHeading) : -PlanDir(p.endHeading);
  nodes_[node].links.push_back(Node::Link{piece, atStart, leave});
}

// Checks the geometry and both given nodes before creating anything, so a rejected piece adds no
// node. An end passed as kNone gets a new node of its own.
PieceId RailNetwork::AddPiece(const PieceDesc& desc, const Pose& start, NodeId startNode, NodeId endNode,
                              bool enabled) {
  std::string where = "piece #" + std::to_string(pieces_.size());
  Piece p = MakeGeometry(desc, start, where);
  Vec3 end = SampleUnchecked(p, p.length).position;
  for (auto [node, pos, label] : {std::tuple{startNode, p.start, "start"}, std::tuple{endNode, end, "end"}}) {
    if (node == kNone) continue;
    if (node >= nodes_.size()) Fail(where, ": ", label, " node ", node, " does not exist");
    // A gap within the tolerance is accepted as it is: neither the node nor the piece is moved to
    // close it.
    float gap = Distance(nodes_[node].position, pos);
    if (gap > kJoinTolerance)
      Fail(where, ": ", label, " ", Fmt(pos), " is ", gap, " m from node ", node, " at ", Fmt(nodes_[node].position));
  }
  p.enabled = enabled;
  p.startNode = startNode != kNone ? startNode : MakeNode(p.start);
  p.endNode = endNode != kNone ? endNode : MakeNode(end);
  // Has to come before the Link calls, which read the piece back by its id.
  pieces_.push_back(p);
  PieceId id = static_cast<PieceId>(pieces_.size() - 1);
  Link(p.startNode, id, true);
  Link(p.endNode, id, false);
  return id;
}

// Accepts an id that is out of range, because PointPose may build its message before the id has
// been checked.
std::string RailNetwork::PathLabel(PathId id) const {
  if (id < paths_.size() && !paths_[id].name.empty()) return "path '" + paths_[id].name + "'";
  return "path #" + std::to_string(id);
}

// Works in stages: resolve the joins, measure the pieces, place the named points, split, dry run,
// then store. The network is not changed until the AddPiece loop. The path itself is stored last,
// so startAt and endAt can refer only to paths built earlier.
PathId RailNetwork::BuildPath(const PathDesc& desc) {
  const std::string label = desc.name.empty() ? "path #" + std::to_string(paths_.size()) : "path '" + desc.name + "'";
  if (!desc.name.empty() && FindPath(desc.name) != kNone) Fail(label, ": name already used");
  if (desc.pieces.empty()) Fail(label, ": has no pieces");

  // The returned pointer leads into a stored path, so it holds only while paths_ does not grow.
  // The node ids are copied out before that happens.
  auto resolve = [&](const PathRef& ref, const char* what) -> std::pair<PathId, const NamedPoint*> {
    PathId other = FindPath(ref.path);
    if (other == kNone) Fail(label, ": ", what, " path '", ref.path, "' is not built");
    const Path& op = paths_[other];
    for (const NamedPoint& np : op.points)
      if (np.name == ref.point) return {other, &np};
    Fail(label, ": ", what, " path '", ref.path, "' has no point '", ref.point, "'");
  };

  Pose start = desc.start;
  NodeId startNode = kNone;
  if (!desc.startAt.path.empty()) {
    // A startAt reference replaces desc.start: position and heading both come from the other path,
    // so the new one leaves in that path's forward direction.
    auto [other, np] = resolve(desc.startAt, "startAt");
    PlacedPose pp = PointPose(other, np->distance);
    start = Pose{pp.position, pp.headingDeg, 0};
    startNode = np->node;
  }
  NodeId endNode = kNone;
  if (!desc.endAt.path.empty()) endNode = resolve(desc.endAt, "endAt").second->node;

  // Lengths of the pieces as written (validates them too).
  const size_t n = desc.pieces.size();
  // cum[i] is where written piece i begins and cum[n] is the total: lengths 10 and 5 give 0, 10,
  // 15. Length does not depend on the pose, so a default pose is enough for measuring.
  std::vector<double> cum(n + 1, 0.0);
  for (size_t i = 0; i < n; ++i) {
    Piece g = MakeGeometry(desc.pieces[i], Pose{}, label + " piece " + std::to_string(i));
    cum[i + 1] = cum[i] + g.length;
  }
  const double total = cum[n];

  // Where each named point falls: at the start of piece i (offset 0) or inside it.
  struct Cut {
    // Index into desc.pieces, or n for a point at the end of the path.
    size_t piece;
    double offset;
    // Index into desc.points, kept because sorting loses the order in which the points were given.
    size_t point;
  };
  std::vector<Cut> cuts;
  for (size_t k = 0; k < desc.points.size(); ++k) {
    const PathPoint& pt = desc.points[k];
    std::string where = label + " point '" + pt.name + "'";
    if (pt.name.empty()) Fail(label, ": point ", k, " has no name");
    for (size_t j = 0; j < k; ++j)
      if (desc.points[j].name == pt.name) Fail(where, ": name used twice");
    double d;
    // A non-negative endOfPiece takes priority over distance; a negative one means that distance
    // is used.
    if (pt.endOfPiece >= 0) {
      if (static_cast<size_t>(pt.endOfPiece) >= n)
        Fail(where, ": end of piece ", pt.endOfPiece, " but the path has ", n, " pieces");
      d = cum[pt.endOfPiece + 1];
    } else {
      d = pt.distance;
      if (!std::isfinite(d) || d < -kSplitEpsilon || d > total + kSplitEpsilon)
        Fail(where, ": distance ", pt.distance, " is outside the path (length ", total, ")");
    }
    // Skips pieces that end before d or within kSplitEpsilon after it. With lengths 10 and 5, d =
    // 9.9995 moves on to piece 1, where the offset of -0.0005 is raised to 0; d = 10.0005 also
    // lands there and its 0.0005 is dropped.
    size_t i = 0;
    while (i < n && d > cum[i + 1] - kSplitEpsilon) ++i;  // i == n: the path's end
    double off = i < n ? std::max(0.0, d - cum[i]) : 0.0;
    if (off <= kSplitEpsilon) off = 0;
    cuts.push_back({i, off, k});
  }
  // The split below makes a single pass with one running index, so cuts must come in track order.
  std::sort(cuts.begin(), cuts.end(),
            [](const Cut& a, const Cut& b) { return a.piece != b.piece ? a.piece < b.piece : a.offset < b.offset; });

  // Split the pieces at the interior points; remember the boundary each point lands on.
  std::vector<PieceDesc> parts;
  // Holds the index of the part that begins at each point. A value equal to the final number of
  // parts means the end of the path.
  std::vector<size_t> pointBoundary(desc.points.size(), 0);
  size_t c = 0;
  for (size_t i = 0; i <= n; ++i) {
    if (i == n) {
      for (; c < cuts.size(); ++c) pointBoundary[cuts[c].point] = parts.size();
      break;
    }
    const PieceDesc& pd = desc.pieces[i];
    double len = cum[i + 1] - cum[i];
    double done = 0;
    for (; c < cuts.size() && cuts[c].piece == i; ++c) {
      double off = cuts[c].offset;
      // Points closer together than kSplitEpsilon share one boundary, so no sliver is made:
      // offsets 3 and 3.0005 cut once. An offset of 0 cuts nothing and takes the boundary in front
      // of this piece.
      if (off - done > kSplitEpsilon) {
        PieceDesc part = pd;
        // The fraction is of the whole written piece. Radius and grade are copied, so angle scales
        // with length: a 90 degree arc of length 20 cut at 5 becomes 22.5 and 67.5 degrees.
        double frac = (off - done) / len;
        if (pd.kind == PieceKind::Straight) part.length = static_cast<float>(off - done);
        else part.angleDeg = static_cast<float>(pd.angleDeg * frac);
        parts.push_back(part);
        done = off;
      }
      pointBoundary[cuts[c].point] = parts.size();
    }
    // What remains after the last cut, or the whole piece if there was none. Cuts near the end
    // were moved to the next piece, so this is not a sliver either.
    PieceDesc rest = pd;
    double frac = (len - done) / len;
    if (pd.kind == PieceKind::Straight) rest.length = static_cast<float>(len - done);
    else rest.angleDeg = static_cast<float>(pd.angleDeg * frac);
    parts.push_back(rest);
  }

  // Dry run so a bad endAt leaves the network untouched.
  std::vector<Piece> geo;
  geo.reserve(parts.size());
  Pose pose = start;
  for (size_t i = 0; i < parts.size(); ++i) {
    geo.push_back(MakeGeometry(parts[i], pose, label + " piece " + std::to_string(i)));
    // Each part starts at the position and heading where the previous one ended, so the path has
    // no kinks in plan.
    pose = Pose{SampleUnchecked(geo.back(), geo.back().length).position, geo.back().endHeading, 0};
  }
  if (endNode != kNone) {
    float gap = Distance(pose.position, nodes_[endNode].position);
    if (gap > kJoinTolerance)
      Fail(label, ": ends at ", Fmt(pose.position), ", ", gap, " m from endAt point '", desc.endAt.point, "' of path '",
           desc.endAt.path, "' at ", Fmt(nodes_[endNode].position));
  }

  Path path;
  path.name = desc.name;
  NodeId node = startNode;
  double along = 0;
  std::vector<double> boundaryDist;
  for (size_t i = 0; i < geo.size(); ++i) {
    Pose ps{geo[i].start, geo[i].startHeading, 0};
    // Passing the previous piece's end node as the next start makes neighbours share a node, which
    // is what lets Advance cross between them. Only the last part receives endNode.
    PieceId id = AddPiece(parts[i], ps, node, i + 1 == geo.size() ? endNode : kNone, desc.enabled);
    path.pieces.push_back(id);
    path.startDistance.push_back(static_cast<float>(along));
    boundaryDist.push_back(along);
    along += pieces_[id].length;
    node = pieces_[id].endNode;
  }
  // One entry more than there are pieces, so a point at the path's end can look up its distance as
  // well.
  boundaryDist.push_back(along);
  path.length = static_cast<float>(along);
  for (size_t k = 0; k < desc.points.size(); ++k) {
    size_t b = pointBoundary[k];
    // The end of the path has no piece starting there, so its node is the last piece's end node.
    NodeId nd = b < path.pieces.size() ? pieces_[path.pieces[b]].startNode : pieces_[path.pieces.back()].endNode;
    path.points.push_back({desc.points[k].name, static_cast<float>(boundaryDist[b]), nd});
  }
  paths_.push_back(std::move(path));
  return static_cast<PathId>(paths_.size() - 1);
}

// --- queries ------------------------------------------------------------------

const RailNetwork::Piece& RailNetwork::GetPiece(PieceId id, const char* what) const {
  if (id >= pieces_.size()) Fail(what, ": piece ", id, " does not exist (", pieces_.size(), " pieces)");
  return pieces_[id];
}

const RailNetwork::Path& RailNetwork::GetPath(PathId id, const char* what) const {
  if (id >= paths_.size()) Fail(what, ": path ", id, " does not exist (", paths_.size(), " paths)");
  return paths_[id];
}

const RailNetwork::NamedPoint& RailNetwork::GetPoint(const Path& p, const std::string& name, const char* what) const {
  for (const NamedPoint& np : p.points)
    if (np.name == name) return np;
  Fail(what, ": path '", p.name, "' has no point '", name, "'");
}

// Unnamed paths cannot be found by name. BuildPath refuses a repeated name, so the first match is
// the only one.
PathId RailNetwork::FindPath(const std::string& name) const {
  if (name.empty()) return kNone;
  for (size_t i = 0; i < paths_.size(); ++i)
    if (paths_[i].name == name) return static_cast<PathId>(i);
  return kNone;
}

float RailNetwork::PathLength(PathId path) const { return GetPath(path, "PathLength").length; }

// Lists the pieces after splitting, so there can be more than the description had. The reference
// should not be kept across a BuildPath call, which may move the stored paths.
const std::vector<PieceId>& RailNetwork::PathPieces(PathId path) const { return GetPath(path, "PathPieces").pieces; }

float RailNetwork::PointDistance(PathId path, const std::string& point) const {
  return GetPoint(GetPath(path, "PointDistance"), point, "PointDistance").distance;
}

NodeId RailNetwork::PointNode(PathId path, const std::string& point) const {
  return GetPoint(GetPath(path, "PointNode"), point, "PointNode").node;
}

RailCursor RailNetwork::CursorOnPath(PathId path, float distance, int dir) const {
  const Path& p = GetPath(path, "CursorOnPath");
  if (!std::isfinite(distance) || distance < -kSampleSlack || distance > p.length + kSampleSlack)
    Fail(PathLabel(path), ": distance ", distance, " is outside the path (length ", p.length, ")");
  if (dir != 1 && dir != -1) Fail("CursorOnPath: dir ", dir, " must be +1 or -1");
  // Finds the first piece that starts beyond the distance and steps back one. With starts 0 and
  // 10, distance 10 selects the second piece at s = 0. A slightly negative distance finds the
  // first entry, hence the guard against stepping below 0.
  auto it = std::upper_bound(p.startDistance.begin(), p.startDistance.end(), distance);
  size_t i = it == p.startDistance.begin() ? 0 : static_cast<size_t>(it - p.startDistance.begin()) - 1;
  PieceId id = p.pieces[i];
  float s = std::clamp(distance - p.startDistance[i], 0.0f, pieces_[id].length);
  return RailCursor{id, s, dir};
}

// A positive side offset moves horizontally to the right of the path's direction. The rotation
// holds the heading only; slope is returned separately as grade.
PlacedPose RailNetwork::PointPose(PathId path, float distance, float sideOffset) const {
  if (!std::isfinite(sideOffset)) Fail(PathLabel(path), ": side offset ", sideOffset, " is not finite");
  RailCursor c = CursorOnPath(path, distance);
  RailSample smp = SampleUnchecked(pieces_[c.piece], c.s);
  PlacedPose out;
  out.position = smp.position + PlanRight(smp.headingDeg) * sideOffset;
  out.rotation = Quat::Euler(0, smp.headingDeg, 0);
  out.headingDeg = smp.headingDeg;
  out.grade = smp.grade;
  return out;
}

void RailNetwork::SetEnabled(PieceId piece, bool enabled) {
  // Called only for its range check, since it returns a const reference.
  GetPiece(piece, "SetEnabled");
  pieces_[piece].enabled = enabled;
}

bool RailNetwork::IsEnabled(PieceId piece) const { return GetPiece(piece, "IsEnabled").enabled; }

// Pieces do not remember being disabled singly: this overwrites whatever SetEnabled had set on
// them.
void RailNetwork::SetPathEnabled(PathId path, bool enabled) {
  for (PieceId id : GetPath(path, "SetPathEnabled").pieces) pieces_[id].enabled = enabled;
}

float RailNetwork::PieceLength(PieceId piece) const { return GetPiece(piece, "PieceLength").length; }
NodeId RailNetwork::StartNode(PieceId piece) const { return GetPiece(piece, "StartNode").startNode; }
NodeId RailNetwork::EndNode(PieceId piece) const { return GetPiece(piece, "EndNode").endNode; }

const Node& RailNetwork::GetNode(NodeId node) const {
  if (node >= nodes_.size()) Fail("GetNode: node ", node, " does not exist (", nodes_.size(), " nodes)");
  return nodes_[node];
}

// Needs s within the piece but does not check it, and works on pieces not stored yet, as
// BuildPath's dry run requires. s is true track length, so plan distance is s * horiz and climb is
// grade * s. The tangent has unit length because horiz squared plus grade squared is 1.
RailSample RailNetwork::SampleUnchecked(const Piece& p, float s) {
  const float g = p.desc.grade;
  RailSample out;
  out.grade = g;
  if (p.desc.kind == PieceKind::Straight) {
    Vec3 d = PlanDir(p.startHeading);
    out.position = p.start + d * (s * p.horiz) + Vec3::Up() * (g * s);
    out.tangent = d * p.horiz + Vec3::Up() * g;
    out.headingDeg = p.startHeading;
    return out;
  }
  const float side = p.desc.angleDeg > 0 ? 1.0f : -1.0f;
  // Plan distance over radius is the turn in radians. On level track with radius 10, s = 15.71
  // turns 90 degrees, added for a right turn and subtracted for a left one.
  float h = p.startHeading + side * (s * p.horiz / p.desc.radius) * kRad2Deg;
  // Undoes the centre offset from MakeGeometry, so s = 0 gives back the start point.
  out.position = p.center - PlanRight(h) * (side * p.desc.radius) + Vec3::Up() * (g * s);
  out.tangent = PlanDir(h) * p.horiz + Vec3::Up() * g;
  out.headingDeg = Wrap360(h);
  return out;
}

RailSample RailNetwork::Sample(PieceId piece, float s) const {
  const Piece& p = GetPiece(piece, "Sample");
  if (!std::isfinite(s) || s < -kSampleSlack || s > p.length + kSampleSlack)
    Fail("Sample: s ", s, " is outside piece ", piece, " (length ", p.length, ")");
  return SampleUnchecked(p, std::clamp(s, 0.0f, p.length));
}

// Gives the view of a rider facing along dir. For dir -1 the position is unchanged, but heading
// 350 becomes 170 and a climb of 0.02 becomes a descent of -0.02.
RailSample RailNetwork::SampleCursor(const RailCursor& c) const {
  if (c.dir != 1 && c.dir != -1) Fail("SampleCursor: dir ", c.dir, " must be +1 or -1");
  RailSample out = Sample(c.piece, c.s);
  if (c.dir < 0) {
    out.tangent = -out.tangent;
    out.headingDeg = Wrap360(out.headingDeg + 180.0f);
    out.grade = -out.grade;
  }
  return out;
}

// --- riding -------------------------------------------------------------------

AdvanceResult RailNetwork::Advance(RailCursor& c, float distance) const {
  const Piece* p = &GetPiece(c.piece, "Advance");
  if (c.dir != 1 && c.dir != -1) Fail("Advance: cursor dir ", c.dir, " must be +1 or -1");
  if (!std::isfinite(distance)) Fail("Advance: distance ", distance, " is not finite");
  if (!std::isfinite(c.s) || c.s < -kSampleSlack || c.s > p->length + kSampleSlack)
    Fail("Advance: cursor s ", c.s, " is outside piece ", c.piece, " (length ", p->length, ")");
  // The first write to the cursor; the checks above throw with it unchanged.
  c.s = std::clamp(c.s, 0.0f, p->length);

  // A negative distance backs up without turning round: the motion reverses while dir still says
  // which way the vehicle faces.
  const int sense = distance >= 0 ? 1 : -1;
  // Doubles so a long run over many short pieces does not lose the remainder.
  double remaining = std::fabs(static_cast<double>(distance));
  double travelled = 0;
  AdvanceResult result;
  // Every node crossing uses up a whole piece (>= kMinPieceLength), so this ends.
  while (remaining > 0) {
    const int move = c.dir * sense;  // +1: towards increasing s
    // Track left on this piece in the direction of motion. At s = 8 of 10 moving up, room is 2; a
    // request for 5 uses those 2 and carries 3 over the node.
    const double room = move > 0 ? p->length - c.s : c.s;
    // Arriving at a piece end with float dust left over counts as arriving.
    if (remaining <= room + 1e-5) {
      c.s = std::clamp(static_cast<float>(c.s + move * remaining), 0.0f, p->length);
      travelled += remaining;
      break;
    }
    travelled += room;
    remaining -= room;
    const bool leavingStart = move < 0;
    c.s = leavingStart ? 0.0f : p->length;
    // Plan direction of motion at the node, whichever way the vehicle faces, so it can be compared
    // with each link's leaveDir.
    const Vec3 travel = leavingStart ? -PlanDir(p->startHeading) : PlanDir(p->endHeading);
    const Node& node = nodes_[leavingStart ? p->startNode : p->endNode];
    const Node::Link* next = nullptr;
    // The first suitable link in the order the pieces were added wins, so a junction is switched
    // by enabling and disabling its branches. A positive dot product means a turn of under 90
    // degrees, which keeps the ride from doubling back.
    for (const Node::Link& l : node.links) {
      // Skips only the end just left. The same piece's other end stays eligible, so a closed loop
      // made of one piece can be ridden round.
      if (l.piece == c.piece && l.atStart == leavingStart) continue;
      if (!pieces_[l.piece].enabled || Dot(l.leaveDir, travel) <= 0) continue;
      next = &l;
      break;
    }
    if (!next) {
      // The cursor rests at the end of the piece, and travelled reports less than was asked for.
      result.hitEnd = true;
      break;
    }
    c.piece = next->piece;
    p = &pieces_[c.piece];
    // In the new piece dir * sense must match the motion. Backing up (sense -1) into a piece's end
    // means moving towards smaller s, so dir becomes -1 * -1 = +1.
    c.s = next->atStart ? 0.0f : p->length;
    // Entering at the start we move towards +s; keep the vehicle facing the same way.
    c.dir = (next->atStart ? 1 : -1) * sense;
  }
  result.travelled = static_cast<float>(sense * travelled);
  return result;
}

// Follows the track behind the cursor along the pieces enabled now; a negative offset looks ahead.
// If the track ends first, the returned cursor rests at that end.
RailCursor RailNetwork::CursorAt(const RailCursor& cursor, float offsetBehind) const {
  RailCursor c = cursor;
  Advance(c, -offsetBehind);
  return c;
}

// Tests the pieces one by one, so the cost grows with the network. On equal distances the lower
// piece id wins.
LocateResult RailNetwork::Locate(Vec3 q, bool enabledOnly) const {
  if (!Finite(q)) Fail("Locate: position ", Fmt(q), " is not finite");
  LocateResult best;
  best.distance = INFINITY;
  for (size_t i = 0; i < pieces_.size(); ++i) {
    const Piece& p = pieces_[i];
    if (enabledOnly && !p.enabled) continue;
    float s = 0;
    if (p.desc.kind == PieceKind::Straight) {
      // The tangent is the same along a straight and has unit length, so the dot product is
      // directly the track distance s.
      Vec3 t = SampleUnchecked(p, 0).tangent;
      s = std::clamp(Dot(q - p.start, t), 0.0f, p.length);
    } else {
      // Project onto the arc's circle in plan; grades are gentle enough that the
      // plan-nearest point is the nearest one.
      const float side = p.desc.angleDeg > 0 ? 1.0f : -1.0f;
      // For a point on the circle this equals PlanRight(h), the inverse of the position formula in
      // SampleUnchecked. That is why atan2(-z, x) below gives back the heading h.
      Vec3 u = (p.center - q) * (side / p.desc.radius);
      u.y = 0;
      float swept = std::fabs(p.desc.angleDeg);
      float a = swept + 1;  // outside the arc unless computed below
      // A point straight above, below or at the centre has no direction to project, so it falls
      // through to the comparison of the two ends.
      if (u.LengthSq() > 1e-12f) {
        float h = std::atan2(-u.z, u.x) * kRad2Deg;
        // Degrees turned since the start, counted in the arc's own direction. A right turn from
        // 350 to 10 gives 20, and so does a left turn from 10 to 350.
        a = Wrap360(side * (h - p.startHeading));
      }
      if (a <= swept) {
        // Converts the angle back to sloped track length; min absorbs rounding past the end.
        s = std::min(p.length, a * kDeg2Rad * p.desc.radius / p.horiz);
      } else {
        float d0 = Distance(q, p.start);
        float d1 = Distance(q, SampleUnchecked(p, p.length).position);
        s = d0 <= d1 ? 0.0f : p.length;
      }
    }
    // Measured in 3D, so of two tracks crossing at different heights the one nearer in height is
    // chosen.
    float d = Distance(q, SampleUnchecked(p, s).position);
    if (d < best.distance) best = LocateResult{static_cast<PieceId>(i), s, d};
  }
  if (best.piece == kNone) Fail("Locate: the network has no ", enabledOnly ? "enabled " : "", "pieces");
  return best;
}

// Picks the direction whose tangent agrees with forward. A forward vector square to the track, or
// zero, gives +1.
RailCursor RailNetwork::PlaceCursor(Vec3 position, Vec3 forward) const {
  LocateResult l = Locate(position);
  Vec3 t = SampleUnchecked(pieces_[l.piece], l.s).tangent;
  return RailCursor{l.piece, l.s, Dot(t, forward) >= 0 ? 1 : -1};
}

}  // namespace ts::rail
