// Rail network: track pieces joined at nodes, the routes built from them and
// the cursors that ride them. Pure geometry, no engine objects, so the physics
// bridge and the level loader can both use it.
//
// Conventions (same as the engine): +y up, +z forward, left-handed.
// Heading is in degrees seen from above: 0 = +z, 90 = +x; an arc with a
// positive angle turns right (clockwise seen from above).
//
// Distances `s` are measured along the track itself. A piece's grade is the
// rise per unit of track length, so a 100 m straight at grade 0.02 climbs
// exactly 2 m (its plan is a touch shorter than 100 m). An arc's radius and
// angle describe its plan (seen from above); on a grade its track length is a
// touch longer than radius * angle.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/math/Math.h"

namespace ts::rail {

using PieceId = uint32_t;
using NodeId = uint32_t;
using PathId = uint32_t;
constexpr uint32_t kNone = UINT32_MAX;

/// Thrown for malformed track descriptions and invalid ids; the message names
/// the path / piece and the offending value.
class RailError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

/// A spot on the track. As an input (a path's start) the grade is ignored:
/// every piece carries its own.
struct Pose {
  Vec3 position;
  float headingDeg = 0;
  float grade = 0;
};

enum class PieceKind { Straight, Arc };

/// One piece as written in a path description. Use Straight() / Arc().
struct PieceDesc {
  PieceKind kind = PieceKind::Straight;
  float length = 0;    // straight: track length
  float radius = 0;    // arc: plan radius
  float angleDeg = 0;  // arc: signed turn, + = right
  float grade = 0;     // rise per unit of track length
};
inline PieceDesc Straight(float length, float grade = 0) { return {PieceKind::Straight, length, 0, 0, grade}; }
inline PieceDesc Arc(float radius, float angleDeg, float grade = 0) {
  return {PieceKind::Arc, 0, radius, angleDeg, grade};
}

/// A named spot on a path that becomes a node (a place a branch can leave
/// from). Either a distance along the path or the end of piece `endOfPiece`
/// (index into PathDesc::pieces). Use At() / AtEndOf().
struct PathPoint {
  std::string name;
  float distance = -1;
  int endOfPiece = -1;
};
inline PathPoint At(std::string name, float distance) { return {std::move(name), distance, -1}; }
inline PathPoint AtEndOf(std::string name, int piece) { return {std::move(name), -1, piece}; }

/// A named point of an already built path.
struct PathRef {
  std::string path;
  std::string point;
};

struct PathDesc {
  std::string name;  // unique, used by PathRef and in error messages
  Pose start;        // used when startAt is empty
  PathRef startAt;   // leave from this point (position, heading and node)
  PathRef endAt;     // optional: the last piece must end on this point and joins its node
  std::vector<PieceDesc> pieces;
  std::vector<PathPoint> points;
  bool enabled = true;  // initial enable flag of every piece
};

struct RailSample {
  Vec3 position;
  Vec3 tangent;  // unit, towards increasing s, includes the grade
  float headingDeg = 0;
  float grade = 0;
};

/// World placement of a spot along a path. The rotation is upright (yaw only)
/// so signals and scenery stand vertical on a grade.
struct PlacedPose {
  Vec3 position;
  Quat rotation;
  float headingDeg = 0;
  float grade = 0;
};

/// A rider on the rails. dir = +1 when the vehicle's forward is towards
/// increasing s on `piece`, -1 when it faces the other way.
struct RailCursor {
  PieceId piece = kNone;
  float s = 0;
  int dir = 1;
};

struct AdvanceResult {
  float travelled = 0;  // signed like the requested distance, |travelled| <= |requested|
  bool hitEnd = false;  // stopped at the end of the line (buffers)
};

struct LocateResult {
  PieceId piece = kNone;
  float s = 0;
  float distance = 0;  // from the query point to the track
};

struct Node {
  struct Link {
    PieceId piece;
    bool atStart;   // the piece's start (true) or end (false) is here
    Vec3 leaveDir;  // plan direction pointing away from the node along the piece
  };
  Vec3 position;
  std::vector<Link> links;  // in the order pieces were added
};

class RailNetwork {
 public:
  /// Tolerance for joining a piece onto an existing node.
  static constexpr float kJoinTolerance = 0.05f;

  /// Adds one piece from `start`. If startNode / endNode are given the piece
  /// joins them (the positions must match within kJoinTolerance), otherwise a
  /// fresh node is made.
  PieceId AddPiece(const PieceDesc& desc, const Pose& start, NodeId startNode = kNone, NodeId endNode = kNone,
                   bool enabled = true);

  /// Builds a whole route. Named points in the middle of a piece split it so a
  /// branch can leave there.
  PathId BuildPath(const PathDesc& desc);

  PathId FindPath(const std::string& name) const;  // kNone when absent
  float PathLength(PathId path) const;
  const std::vector<PieceId>& PathPieces(PathId path) const;
  /// Distance along the path and node of a named point.
  float PointDistance(PathId path, const std::string& point) const;
  NodeId PointNode(PathId path, const std::string& point) const;
  /// Piece and s at a distance along the path.
  RailCursor CursorOnPath(PathId path, float distance, int dir = 1) const;
  /// Position and upright rotation at `distance` along the path, `sideOffset`
  /// to the right (negative = left), for placing scenery and trigger volumes.
  PlacedPose PointPose(PathId path, float distance, float sideOffset = 0) const;

  /// Enable flag of a piece (the rail collider's enable). A switch only decides
  /// where riders go next: a rider already on a disabled piece rides it out.
  void SetEnabled(PieceId piece, bool enabled);
  bool IsEnabled(PieceId piece) const;
  void SetPathEnabled(PathId path, bool enabled);

  RailSample Sample(PieceId piece, float s) const;
  /// Sample at the cursor, with tangent/heading turned to the vehicle's forward.
  RailSample SampleCursor(const RailCursor& c) const;
  float PieceLength(PieceId piece) const;
  NodeId StartNode(PieceId piece) const;
  NodeId EndNode(PieceId piece) const;
  const Node& GetNode(NodeId node) const;
  size_t PieceCount() const { return pieces_.size(); }
  size_t NodeCount() const { return nodes_.size(); }

  /// Moves the cursor `distance` along its forward (negative = backwards).
  /// At a node it goes on along a piece that continues the direction of
  /// travel (leaves less than 90 degrees off it, so never back down the other
  /// leg of a switch), is enabled and is not the one it came from; when more than one
  /// qualifies, the one added to the network first wins, which is the main
  /// line for paths built main line first. Where nothing continues the cursor
  /// stops exactly at the end of the line and hitEnd is set.
  AdvanceResult Advance(RailCursor& cursor, float distance) const;

  /// The spot `offsetBehind` behind the cursor (for the bodies of a train).
  /// This follows the switches as they are set now; bodies already running
  /// should each keep their own cursor and advance it by the same distance.
  RailCursor CursorAt(const RailCursor& cursor, float offsetBehind) const;

  /// Nearest point of the track. Pass enabledOnly to skip disabled pieces.
  LocateResult Locate(Vec3 position, bool enabledOnly = false) const;
  /// A cursor at the nearest track point facing as close to `forward` as the
  /// track allows.
  RailCursor PlaceCursor(Vec3 position, Vec3 forward) const;

 private:
  struct Piece {
    PieceDesc desc;
    Vec3 start;
    float startHeading = 0;
    float endHeading = 0;
    float length = 0;  // track length
    float horiz = 1;   // plan distance per unit of track length
    Vec3 center;       // arc centre (plan), y of the start
    NodeId startNode = kNone;
    NodeId endNode = kNone;
    bool enabled = true;
  };
  struct NamedPoint {
    std::string name;
    float distance;
    NodeId node;
  };
  struct Path {
    std::string name;
    std::vector<PieceId> pieces;
    std::vector<float> startDistance;  // of each piece along the path
    float length = 0;
    std::vector<NamedPoint> points;
  };

  const Piece& GetPiece(PieceId id, const char* what) const;
  const Path& GetPath(PathId id, const char* what) const;
  const NamedPoint& GetPoint(const Path& p, const std::string& name, const char* what) const;
  NodeId MakeNode(Vec3 position);
  void Link(NodeId node, PieceId piece, bool atStart);
  static RailSample SampleUnchecked(const Piece& p, float s);
  static Piece MakeGeometry(const PieceDesc& desc, const Pose& start, const std::string& where);
  std::string PathLabel(PathId id) const;

  std::vector<Piece> pieces_;
  std::vector<Node> nodes_;
  std::vector<Path> paths_;
};

}  // namespace ts::rail
