/*
 * Tests the rail network on its own, with no scene or world around it. A PathDesc goes through
 * BuildPath and becomes a path of pieces joined at nodes, and the checks compare poses along it
 * with plain geometry. Riders are cursors of piece, distance and direction: CursorOnPath makes
 * one, and Advance moves it in place and reports how far it got. Paths join by name, so a path has
 * to be built after the one it starts from. Enabled flags steer which piece a cursor enters at a
 * node. Bad descriptions and bad queries are expected to throw RailError and leave the network as
 * it was.
 */
#include "platform/physics/core/RailNetwork.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace ts::rail {
namespace {

constexpr float kTol = 2e-3f;

void ExpectNear(Vec3 got, Vec3 want, float tol = kTol) {
  EXPECT_NEAR(got.x, want.x, tol);
  EXPECT_NEAR(got.y, want.y, tol);
  EXPECT_NEAR(got.z, want.z, tol);
}

// Goes through DeltaAngle so that headings compare round the circle: 360 and 0, or 270 and -90,
// are the same direction.
float HeadingDiff(float a, float b) { return std::fabs(DeltaAngle(a, b)); }

// Gives each path the name "line". A network refuses a name twice, so a second path in the same
// network needs its own name before it is built.
PathDesc Simple(std::vector<PieceDesc> pieces, Pose start = {}, std::vector<PathPoint> points = {}) {
  PathDesc d;
  d.name = "line";
  d.start = start;
  d.pieces = std::move(pieces);
  d.points = std::move(points);
  return d;
}

Vec3 EndOf(const RailNetwork& net, PathId p) { return net.PointPose(p, net.PathLength(p)).position; }

// --- geometry ---------------------------------------------------------------

struct GeometryCase {
  const char* name;
  Pose start;
  std::vector<PieceDesc> pieces;
  Vec3 end;
  // In degrees, with 0 along +z and 90 along +x, so a right turn adds and a left turn from 0 ends
  // at 270.
  float endHeading;
  float length;
};

TEST(RailGeometry, PathsEndWhereThePlanSays) {
  const float q = kPi * 0.5f;
  // The expected ends come from circle geometry. The u-turn starts at (10, 0, 0) heading +x, so
  // its centre is 20 to the right at z -20 and it ends at z -40. The s-curve moves 2 * 100 * (1 -
  // cos 30) = 26.795 sideways and 2 * 100 * sin 30 = 100 forward.
  const std::vector<GeometryCase> cases = {
      {"right quarter", {}, {Arc(50, 90)}, {50, 0, 50}, 90, 50 * q},
      {"left quarter", {}, {Arc(50, -90)}, {-50, 0, 50}, 270, 50 * q},
      {"u-turn from +x", {{10, 0, 0}, 90, 0}, {Arc(20, 180)}, {10, 0, -40}, 270, 20 * kPi},
      {"diagonal straight", {{0, 3, 0}, 45, 0}, {Straight(100)}, {70.7107f, 3, 70.7107f}, 45, 100},
      {"bend then straight", {}, {Arc(50, 90), Straight(10)}, {60, 0, 50}, 90, 50 * q + 10},
      {"s-curve", {}, {Arc(100, 30), Arc(100, -30)}, {26.795f, 0, 100}, 0, 2 * 100 * kPi / 6},
      {"full circle", {{5, 0, 5}, 0, 0}, {Arc(30, 360)}, {5, 0, 5}, 0, 60 * kPi},
  };
  for (const GeometryCase& c : cases) {
    SCOPED_TRACE(c.name);
    RailNetwork net;
    PathId p = net.BuildPath(Simple(c.pieces, c.start));
    EXPECT_NEAR(net.PathLength(p), c.length, kTol);
    // Asks for the pose at exactly the full length, which has to count as on the path.
    PlacedPose end = net.PointPose(p, net.PathLength(p));
    ExpectNear(end.position, c.end);
    EXPECT_LT(HeadingDiff(end.headingDeg, c.endHeading), 0.01f);
  }
}

TEST(RailGeometry, MidArcPointAndTangentsMatchThePositions) {
  RailNetwork net;
  // Mixes straights with right and left turns, and level pieces with graded ones, so the loop
  // below meets each kind of tangent.
  PathId p = net.BuildPath(Simple({Straight(30), Arc(50, 90), Arc(80, -45, 0.03f), Straight(20, -0.02f)}));
  // Halfway round the first bend.
  PlacedPose mid = net.PointPose(p, 30 + 50 * kPi / 4);
  // 45 degrees round a radius of 50 gives x 14.64 and z 30 + 35.36 = 65.36.
  ExpectNear(mid.position, {50 * (1 - std::cos(kPi / 4)), 0, 30 + 50 * std::sin(kPi / 4)});
  EXPECT_NEAR(mid.headingDeg, 45, 0.01f);

  // Everywhere: unit tangent equal to the slope of the position, heading equal to
  // the tangent's direction in plan.
  for (PieceId id : net.PathPieces(p)) {
    float len = net.PieceLength(id);
    // Keeps away from the piece ends, because Sample throws beyond them and the slope below needs
    // s - h and s + h. On the shortest piece, 20 long, the nearest sample is 2 from an end.
    for (float f : {0.1f, 0.5f, 0.9f}) {
      // h is a compromise: a smaller step would let float rounding of positions near 100 swamp the
      // slope.
      float s = f * len, h = 0.01f;
      RailSample smp = net.Sample(id, s);
      Vec3 slope = (net.Sample(id, s + h).position - net.Sample(id, s - h).position) / (2 * h);
      EXPECT_NEAR(smp.tangent.Length(), 1, 1e-4f);
      ExpectNear(smp.tangent, slope, 2e-3f);
      // Uses only x and z, so the grade of a piece does not change its heading.
      float planHeading = std::atan2(smp.tangent.x, smp.tangent.z) * kRad2Deg;
      EXPECT_LT(HeadingDiff(planHeading, smp.headingDeg), 0.01f);
    }
  }
}

TEST(RailGeometry, GradeRisesPerUnitOfTrackLength) {
  struct Case {
    const char* name;
    PieceDesc piece;
    float grade;
  };
  const std::vector<Case> cases = {
      {"straight climbing", Straight(100, 0.02f), 0.02f},
      {"straight falling", Straight(250, -0.035f), -0.035f},
      {"arc climbing", Arc(50, 90, 0.02f), 0.02f},
      {"arc falling left", Arc(300, -20, -0.01f), -0.01f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RailNetwork net;
    // A twin with the same shape and no grade. It gives the plan that the graded piece is compared
    // with.
    PathId flat = net.BuildPath(Simple({PieceDesc{c.piece.kind, c.piece.length, c.piece.radius, c.piece.angleDeg, 0}}));
    PathDesc d = Simple({c.piece});
    // Both paths go into one network, where "line" is now taken.
    d.name = "graded";
    PathId graded = net.BuildPath(d);
    float len = net.PathLength(graded);
    EXPECT_NEAR(EndOf(net, graded).y, c.grade * len, 1e-3f);
    // An arc keeps its plan (radius and angle); a straight keeps its track
    // length, so its plan shortens by the slope.
    Vec3 a = EndOf(net, graded), b = EndOf(net, flat);
    // The grade is the rise per unit of track, the sine of the slope, so the plan shrinks by the
    // cosine. 100 at 0.02 rises by 2 and covers 99.98 in plan.
    float planScale = c.piece.kind == PieceKind::Straight ? std::sqrt(1 - c.grade * c.grade) : 1.0f;
    EXPECT_NEAR(a.x, b.x * planScale, kTol);
    EXPECT_NEAR(a.z, b.z * planScale, kTol);
    RailSample smp = net.Sample(net.PathPieces(graded)[0], len * 0.5f);
    // The tangent has length 1, so its y part is the grade itself.
    EXPECT_NEAR(smp.tangent.y, c.grade, 1e-5f);
    EXPECT_NEAR(smp.position.y, c.grade * len * 0.5f, 1e-3f);
  }
  RailNetwork net;
  PathId p = net.BuildPath(Simple({Straight(100, 0.02f)}));
  EXPECT_NEAR(EndOf(net, p).y, 2.0f, 1e-4f);
}

TEST(RailGeometry, NamedPointsBecomeNodesAndSplitPieces) {
  RailNetwork net;
  PathDesc d = Simple({Straight(200), Arc(100, 60), Straight(50)}, {},
                      {At("start", 0), At("mid", 80), AtEndOf("bend", 1), At("inArc", 200 + 50 * kPi / 3),
                       At("end", 200 + 100 * kPi / 3 + 50)});
  // Reference without points: splitting must not move the track.
  RailNetwork plain;
  PathId ref = plain.BuildPath(Simple(d.pieces));
  PathId p = net.BuildPath(d);

  const std::vector<PieceId>& pieces = net.PathPieces(p);
  // Only "mid" and "inArc" fall inside a piece and cut it, giving lengths 80, 120, 52.36, 52.36
  // and 50. "start", "bend" and "end" fall on joints that exist anyway.
  ASSERT_EQ(pieces.size(), 5u);  // straight and arc each cut in two
  EXPECT_NEAR(net.PieceLength(pieces[0]), 80, 1e-4f);
  EXPECT_NEAR(net.PieceLength(pieces[1]), 120, 1e-4f);
  EXPECT_NEAR(net.PathLength(p), plain.PathLength(ref), 1e-3f);
  // 79.9 and 80.1 lie on either side of the cut at "mid", where a shift of the track would show
  // first.
  for (float dist : {10.f, 79.9f, 80.1f, 250.f, 300.f, 340.f})
    ExpectNear(net.PointPose(p, dist).position, plain.PointPose(ref, dist).position);

  EXPECT_EQ(net.PointNode(p, "mid"), net.EndNode(pieces[0]));
  EXPECT_EQ(net.PointNode(p, "mid"), net.StartNode(pieces[1]));
  EXPECT_EQ(net.PointNode(p, "start"), net.StartNode(pieces[0]));
  // AtEndOf counts the pieces as described, before any cuts. Piece 1 is the whole arc, so "bend"
  // is the end of its second half, pieces[3].
  EXPECT_EQ(net.PointNode(p, "bend"), net.EndNode(pieces[3]));
  EXPECT_EQ(net.PointNode(p, "inArc"), net.StartNode(pieces[3]));
  EXPECT_EQ(net.PointNode(p, "end"), net.EndNode(pieces[4]));
  EXPECT_NEAR(net.PointDistance(p, "mid"), 80, 1e-4f);
  EXPECT_NEAR(net.PointDistance(p, "bend"), 200 + 100 * kPi / 3, 1e-3f);
  // Consecutive pieces share their node.
  for (size_t i = 1; i < pieces.size(); ++i) EXPECT_EQ(net.EndNode(pieces[i - 1]), net.StartNode(pieces[i]));
  ExpectNear(net.GetNode(net.PointNode(p, "mid")).position, {0, 0, 80});
}

// --- a main line with a branch ------------------------------------------------

// main: 300 m straight north, switch at 100. branch: leaves right there.
struct RailJunction : ::testing::Test {
  RailNetwork net;
  PathId main = 0, branch = 0;
  PieceId mainBefore = 0, mainAfter = 0;
  // main has to be built first, since the branch looks up "main" and "switch" by name while it is
  // built.
  void SetUp() override {
    PathDesc m;
    m.name = "main";
    m.pieces = {Straight(300)};
    m.points = {At("switch", 100)};
    main = net.BuildPath(m);
    PathDesc b;
    b.name = "branch";
    b.startAt = {"main", "switch"};
    b.pieces = {Arc(200, 15), Straight(100)};
    branch = net.BuildPath(b);
    // The cut at 100 leaves main with a first piece of 100 and a second of 200. Tests throw the
    // switch by turning the second one on or off.
    mainBefore = net.PathPieces(main)[0];
    mainAfter = net.PathPieces(main)[1];
  }
  // A cursor knows its piece but not its path, so the path's pieces are searched for it.
  bool OnPath(const RailCursor& c, PathId p) const {
    for (PieceId id : net.PathPieces(p))
      if (id == c.piece) return true;
    return false;
  }
  Vec3 Where(const RailCursor& c) const { return net.Sample(c.piece, c.s).position; }
};

TEST_F(RailJunction, RiderTakesTheEnabledWay) {
  struct Case {
    const char* name;
    bool mainOn, branchOn;
    const char* expect;  // "main", "branch" or "end"
  };
  const std::vector<Case> cases = {
      {"both enabled: main line wins", true, true, "main"},
      {"main disabled", false, true, "branch"},
      {"branch disabled", true, false, "main"},
      {"both disabled: buffers at the switch", false, false, "end"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Turns off only the part of main after the switch, so the rider's own piece stays enabled and
    // the choice at the node is all that changes.
    net.SetEnabled(mainAfter, c.mainOn);
    net.SetPathEnabled(branch, c.branchOn);
    RailCursor r = net.CursorOnPath(main, 50);
    AdvanceResult res = net.Advance(r, 150);
    std::string e = c.expect;
    if (e == "end") {
      EXPECT_TRUE(res.hitEnd);
      // The rider starts at 50 and the switch is at 100, so 50 of the 150 is covered before it
      // stops.
      EXPECT_NEAR(res.travelled, 50, 1e-4f);
      ExpectNear(Where(r), {0, 0, 100});
    } else {
      EXPECT_FALSE(res.hitEnd);
      EXPECT_NEAR(res.travelled, 150, 1e-4f);
      PathId expected = e == "main" ? main : branch;
      EXPECT_TRUE(OnPath(r, expected));
      // The rider ends at 50 + 150 = 200 on main, or 100 past the switch on the branch, as 50 was
      // used to reach it.
      float along = e == "main" ? 200.f : 100.f;
      ExpectNear(Where(r), net.PointPose(expected, along).position);
    }
  }
}

// Enabled flags are read when a cursor enters a piece. A cursor that is already on a piece, or
// past the switch, keeps its way.
TEST_F(RailJunction, SwitchingChangesOnlyWhereTheNextRiderGoes) {
  net.SetEnabled(mainAfter, false);
  RailCursor first = net.CursorOnPath(main, 90);
  // 10 to the switch and 10 onto the branch.
  net.Advance(first, 20);
  ASSERT_TRUE(OnPath(first, branch));

  // Throw the switch back while the first rider is on the branch's first piece.
  net.SetEnabled(mainAfter, true);
  net.SetEnabled(net.PathPieces(branch)[0], false);
  RailCursor second = net.CursorOnPath(main, 90);
  net.Advance(second, 20);
  EXPECT_TRUE(OnPath(second, main));

  // The first rider rides its now-disabled branch out to the buffers.
  AdvanceResult res = net.Advance(first, 1000);
  EXPECT_TRUE(res.hitEnd);
  // The branch is 52.36 + 100 long and the rider is 10 into it, so 142.36 of the 1000 is covered.
  EXPECT_NEAR(res.travelled, net.PathLength(branch) - 10, 1e-3f);
  ExpectNear(Where(first), EndOf(net, branch));
}

TEST_F(RailJunction, BackwardsFromTheBranchRunsOntoTheMainLine) {
  // On the branch 30 m past the switch, facing away from it, reversing.
  RailCursor r = net.CursorOnPath(branch, 30);
  // 30 brings the rider back to the switch and the other 50 takes it down main from 100 to z 50.
  // travelled keeps the sign of the request.
  AdvanceResult res = net.Advance(r, -80);
  EXPECT_NEAR(res.travelled, -80, 1e-4f);
  EXPECT_EQ(r.piece, mainBefore);
  EXPECT_EQ(r.dir, 1);  // still facing up the line
  ExpectNear(Where(r), {0, 0, 50});

  // Facing the switch (dir -1) and driving forward does the same.
  RailCursor f = net.CursorOnPath(branch, 30, -1);
  net.Advance(f, 80);
  EXPECT_EQ(f.piece, mainBefore);
  EXPECT_EQ(f.dir, -1);
  ExpectNear(Where(f), {0, 0, 50});
  // SampleCursor takes the facing into account. The piece heads 0 here, so dir -1 reads as 180.
  EXPECT_NEAR(net.SampleCursor(f).headingDeg, 180, 0.01f);
}

TEST_F(RailJunction, ThereAndBackReturnsToTheSameSpot) {
  // The start is 50 from the switch, so 49, 50 and 51 stop just short of it, on it and just past
  // it. These are the distances at which the way back could pick the wrong piece.
  for (float d : {5.f, 49.f, 50.f, 51.f, 120.f, 260.f}) {
    for (int dir : {1, -1}) {
      SCOPED_TRACE(testing::Message() << "distance " << d << " dir " << dir);
      RailCursor start = net.CursorOnPath(main, 50, dir);
      RailCursor r = start;
      AdvanceResult go = net.Advance(r, d);
      // Goes back by what was travelled and not by d, since the line can end first: 260 forward
      // from 50 stops after 250.
      AdvanceResult back = net.Advance(r, -go.travelled);
      EXPECT_NEAR(back.travelled, -go.travelled, 1e-4f);
      EXPECT_EQ(r.piece, start.piece);
      EXPECT_EQ(r.dir, start.dir);
      EXPECT_NEAR(r.s, start.s, 1e-3f);
    }
  }
}

TEST(RailRide, LineEndStopsExactlyAndReportsTheDistance) {
  RailNetwork net;
  PathId p = net.BuildPath(Simple({Straight(40), Arc(60, 45), Straight(25)}));
  // 40 + 47.12 + 25 = 112.12, so from 30 there is 82.12 of line ahead.
  const float len = net.PathLength(p);
  struct Case {
    const char* name;
    float from;
    int dir;
    float request;
    float travelled;
    // True only when the request was cut short. Arriving exactly at the end with nothing left to
    // go does not count.
    bool hitEnd;
  };
  const std::vector<Case> cases = {
      {"forward over the end", 30, 1, 1000, len - 30, true},
      {"forward just short", 30, 1, len - 31, len - 31, false},
      {"forward exactly to the end", 30, 1, len - 30, len - 30, false},
      {"backward over the start", 30, 1, -100, -30, true},
      {"facing back, forward over the start", 30, -1, 100, 30, true},
      {"facing back, reversing over the end", 30, -1, -1000, -(len - 30), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RailCursor r = net.CursorOnPath(p, c.from, c.dir);
    AdvanceResult res = net.Advance(r, c.request);
    EXPECT_EQ(res.hitEnd, c.hitEnd);
    EXPECT_NEAR(res.travelled, c.travelled, 1e-3f);
    // dir turns travelled into a distance along the path. Facing back and reversing from 30 gives
    // 30 + 82.12 = 112.12, the far end.
    float expectedAlong = c.from + c.travelled * static_cast<float>(c.dir);
    ExpectNear(net.Sample(r.piece, r.s).position, net.PointPose(p, expectedAlong).position);
    if (c.hitEnd) {
      // Pushing on against the buffers goes nowhere; pulling away works.
      AdvanceResult again = net.Advance(r, c.request);
      EXPECT_TRUE(again.hitEnd);
      EXPECT_EQ(again.travelled, 0);
      // Pulls away by a thousandth of the request, 1 for 1000, so that the move is certain to fit
      // on the line.
      EXPECT_NEAR(net.Advance(r, -c.request * 0.001f).travelled, -c.request * 0.001f, 1e-4f);
    }
  }
}

TEST(RailRide, PassingLoopMergesBackAndRunsBothWays) {
  // main straight north; a loop leaves at "a" and rejoins at "b"; it runs 3 m to the right.
  const float r = 100, th = 10;
  // Each of the four 10 degree arcs advances 100 * sin 10 = 17.36 along main, 69.46 in all. This
  // puts b at 269.46, just where the loop comes back.
  const float across = 4 * r * std::sin(th * kDeg2Rad);
  RailNetwork net;
  PathDesc m;
  m.name = "main";
  m.pieces = {Straight(500)};
  m.points = {At("a", 100), At("b", 100 + across + 100)};
  PathId main = net.BuildPath(m);
  PathDesc l;
  l.name = "loop";
  l.startAt = {"main", "a"};
  // With endAt set, the last piece has to finish at that point, or the path is refused.
  l.endAt = {"main", "b"};
  l.pieces = {Arc(r, th), Arc(r, -th), Straight(100), Arc(r, -th), Arc(r, th)};
  PathId loop = net.BuildPath(l);
  const std::vector<PieceId>& mp = net.PathPieces(main);
  ASSERT_EQ(mp.size(), 3u);
  EXPECT_EQ(net.EndNode(net.PathPieces(loop).back()), net.PointNode(main, "b"));

  // Forward along the loop: off its end onto the main line beyond b.
  RailCursor f = net.CursorOnPath(loop, 10);
  // The cursor starts 10 into the loop and runs the loop's full length, so the last 10 are on main
  // beyond b.
  EXPECT_FALSE(net.Advance(f, net.PathLength(loop)).hitEnd);
  EXPECT_EQ(f.piece, mp[2]);
  ExpectNear(net.Sample(f.piece, f.s).position, net.PointPose(main, net.PointDistance(main, "b") + 10).position);

  // Backwards from beyond b with the middle of the main line switched out:
  // onto the loop, then back onto the main line before a.
  net.SetEnabled(mp[1], false);
  RailCursor b = net.CursorOnPath(main, 400);
  // Along main it is 350 from 400 back to 50. The 169.46 between a and b is replaced by the loop's
  // 169.81, so the run is 350.35. Without this the end point would be off by 0.35.
  float run = 400 - 50 - (net.PointDistance(main, "b") - net.PointDistance(main, "a")) + net.PathLength(loop);
  AdvanceResult res = net.Advance(b, -run);
  EXPECT_FALSE(res.hitEnd);
  EXPECT_EQ(b.piece, mp[0]);
  EXPECT_EQ(b.dir, 1);
  ExpectNear(net.Sample(b.piece, b.s).position, {0, 0, 50});

  // A loop that does not reach its endAt point is refused and adds nothing.
  size_t pieces = net.PieceCount();
  // A new name, so that the refusal comes from the geometry and not from "loop" being taken.
  l.name = "short loop";
  l.pieces.back() = Arc(r, th * 0.5f);
  EXPECT_THROW(net.BuildPath(l), RailError);
  // The pieces before the last one are good, yet none of them may stay behind after the throw.
  EXPECT_EQ(net.PieceCount(), pieces);
}

// --- placing things ----------------------------------------------------------

TEST(RailPlace, PointPoseOffsetsToTheRightOfTravel) {
  RailNetwork net;
  PathId p = net.BuildPath(Simple({Straight(100), Arc(50, 90), Straight(100)}));
  const float arcLen = 50 * kPi / 2;
  struct Case {
    const char* name;
    float distance, offset;
    Vec3 expect;
  };
  // The centre of the bend is (50, 0, 100). A left offset of 10 widens the radius to 60 and a
  // right one narrows it to 40. After the bend the track runs along z 150 towards +x, so 4 to the
  // right means z 146.
  const std::vector<Case> cases = {
      {"on the rails", 10, 0, {0, 0, 10}},
      {"right of a northbound line", 10, 2, {2, 0, 10}},
      {"left of a northbound line", 10, -3, {-3, 0, 10}},
      {"outside of the bend (left)",
       100 + arcLen / 2,
       -10,
       {50 - 60 * std::cos(kPi / 4), 0, 100 + 60 * std::sin(kPi / 4)}},
      {"inside of the bend (right)",
       100 + arcLen / 2,
       10,
       {50 - 40 * std::cos(kPi / 4), 0, 100 + 40 * std::sin(kPi / 4)}},
      {"right of an eastbound line", 100 + arcLen + 20, 4, {70, 0, 146}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlacedPose pp = net.PointPose(p, c.distance, c.offset);
    ExpectNear(pp.position, c.expect);
    PlacedPose onTrack = net.PointPose(p, c.distance);
    // The rotation looks along the track, its right towards +offset.
    Vec3 fwd = pp.rotation * Vec3::Forward();
    float h = pp.headingDeg * kDeg2Rad;
    ExpectNear(fwd, {std::sin(h), 0, std::cos(h)}, 1e-4f);
    // Dividing by the signed offset makes left and right offsets give the same unit vector to the
    // right. An offset of 0 has to be skipped, as it would divide by zero.
    if (c.offset != 0) ExpectNear(pp.rotation * Vec3::Right(), (pp.position - onTrack.position) / c.offset, 1e-3f);
    ExpectNear(pp.rotation * Vec3::Up(), Vec3::Up(), 1e-4f);
  }
  // Distances outside the path throw and are not clamped to the nearest end.
  EXPECT_THROW(net.PointPose(p, net.PathLength(p) + 1), RailError);
  EXPECT_THROW(net.PointPose(p, -1), RailError);
}

TEST(RailPlace, LocateFindsPieceAndDistanceAlongIt) {
  RailNetwork net;
  PathId p = net.BuildPath(Simple({Straight(100, 0.01f), Arc(80, -70), Arc(40, 120, -0.02f), Straight(60)}));
  const float len = net.PathLength(p);
  for (float along : {3.f, 50.f, 101.f, 150.f, 200.f, len - 70, len - 1}) {
    for (float off : {0.f, 1.2f, -1.5f}) {
      SCOPED_TRACE(testing::Message() << "along " << along << " offset " << off);
      // Lifts the point off the track as well as moving it sideways, so Locate has to find the
      // nearest track and not a point lying on it.
      Vec3 q = net.PointPose(p, along, off).position + Vec3::Up() * 0.5f;
      LocateResult l = net.Locate(q);
      // Locate measures s from the start of the piece, not of the path, so CursorOnPath turns the
      // path distance into the same terms.
      RailCursor want = net.CursorOnPath(p, along);
      EXPECT_EQ(l.piece, want.piece);
      EXPECT_NEAR(l.s, want.s, 1e-2f);
      // The distance joins the side offset and the 0.5 height: 1.2 sideways gives the root of 1.44
      // + 0.25, which is 1.3.
      EXPECT_NEAR(l.distance, std::sqrt(off * off + 0.25f), 1e-2f);
    }
  }
  // Beyond the end of the line: the end itself.
  Vec3 end = EndOf(net, p);
  RailSample last = net.Sample(net.PathPieces(p).back(), net.PieceLength(net.PathPieces(p).back()));
  LocateResult beyond = net.Locate(end + last.tangent * 5);
  EXPECT_EQ(beyond.piece, net.PathPieces(p).back());
  // Locate does not run on past the end of the track. s stops at the piece length and the 5 left
  // over shows up as distance.
  EXPECT_NEAR(beyond.s, net.PieceLength(beyond.piece), 1e-3f);
  EXPECT_NEAR(beyond.distance, 5, 1e-3f);

  // PlaceCursor faces the way asked.
  Vec3 spot = net.PointPose(p, 50).position;
  // The forward vector need not have length 1 or match the track exactly; the sense along the
  // track decides dir.
  EXPECT_EQ(net.PlaceCursor(spot, {0.1f, 0, 1}).dir, 1);
  EXPECT_EQ(net.PlaceCursor(spot, {0, 0, -1}).dir, -1);
}

TEST(RailPlace, LocateSkipsDisabledPiecesWhenAsked) {
  RailNetwork net;
  PathDesc a = Simple({Straight(100)});
  PathId pa = net.BuildPath(a);
  PathDesc b = Simple({Straight(100)}, {{4, 0, 0}, 0, 0});
  b.name = "parallel";
  b.enabled = false;
  PathId pb = net.BuildPath(b);
  // This point is 1 from the disabled line at x 4 and 3 from the enabled one at x 0, so the two
  // calls must give different answers.
  Vec3 q{3, 0, 50};
  EXPECT_EQ(net.Locate(q).piece, net.PathPieces(pb)[0]);
  EXPECT_EQ(net.Locate(q, true).piece, net.PathPieces(pa)[0]);
}

TEST(RailPlace, TrainBodiesSpacedBehindTheLeader) {
  RailNetwork net;
  PathId p = net.BuildPath(Simple({Straight(50), Arc(60, 90), Straight(100)}));
  for (int dir : {1, -1}) {
    SCOPED_TRACE(dir);
    float lead = 90;
    RailCursor leader = net.CursorOnPath(p, lead, dir);
    for (int car = 1; car <= 3; ++car) {
      // CursorAt measures backwards from the way the leader faces. With dir 1 the cars stand at
      // 68, 46 and 24 along the path, with dir -1 at 112, 134 and 156, so in both cases a gap
      // spans a joint.
      RailCursor body = net.CursorAt(leader, 22.0f * car);
      float expectAlong = lead - static_cast<float>(dir) * 22.0f * car;
      ExpectNear(net.Sample(body.piece, body.s).position, net.PointPose(p, expectAlong).position);
      // Driving the body forward by the gap brings it to the leader.
      net.Advance(body, 22.0f * car);
      EXPECT_EQ(body.piece, leader.piece);
      EXPECT_NEAR(body.s, leader.s, 1e-3f);
    }
  }
}

// --- bad input ---------------------------------------------------------------

TEST(RailErrors, BadDescriptionsNameWhatAndWhere) {
  struct Case {
    const char* name;
    PathDesc desc;
    const char* mentions;
  };
  // Names the path "spur", so the check that the message names the path cannot be met by "main" or
  // "line".
  auto with = [](std::vector<PieceDesc> pcs, std::vector<PathPoint> pts = {}) {
    PathDesc d = Simple(std::move(pcs), {}, std::move(pts));
    d.name = "spur";
    return d;
  };
  PathDesc unknownPath = with({Straight(10)});
  unknownPath.startAt = {"nowhere", "x"};
  PathDesc unknownPoint = with({Straight(10)});
  unknownPoint.startAt = {"main", "x"};
  PathDesc taken = with({Straight(10)});
  taken.name = "main";
  const std::vector<Case> cases = {
      {"negative length", with({Straight(10), Straight(-5)}), "piece 1"},
      {"zero radius", with({Arc(0, 30)}), "radius"},
      {"zero angle", with({Arc(50, 0)}), "angle"},
      {"cliff grade", with({Straight(10, 1.5f)}), "grade"},
      {"nan length", with({Straight(NAN)}), "length"},
      {"no pieces", with({}), "no pieces"},
      {"point past the end", with({Straight(10)}, {At("far", 11)}), "'far'"},
      {"point on a missing piece", with({Straight(10)}, {AtEndOf("x", 3)}), "end of piece 3"},
      {"same point twice", with({Straight(10)}, {At("p", 2), At("p", 4)}), "twice"},
      {"unknown start path", unknownPath, "'nowhere'"},
      {"unknown start point", unknownPoint, "no point 'x'"},
      {"name taken", taken, "already used"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RailNetwork net;
    // This path has no points. It lets "unknown start point" find the path and fail on the point,
    // and it takes the name that "name taken" asks for.
    PathDesc m = Simple({Straight(100)});
    m.name = "main";
    net.BuildPath(m);
    try {
      net.BuildPath(c.desc);
      // Reached only if BuildPath accepts the bad description. It marks the test as failed and
      // lets the loop go on with the other cases.
      ADD_FAILURE() << "accepted";
    } catch (const RailError& e) {
      std::string msg = e.what();
      EXPECT_NE(msg.find(c.mentions), std::string::npos) << msg;
      EXPECT_NE(msg.find(c.desc.name), std::string::npos) << msg;
    }
    // Only main's one piece may be left. In "negative length" the first piece is good, so this
    // shows that pieces are not added before the whole description passes.
    EXPECT_EQ(net.PieceCount(), 1u);
  }
}

TEST(RailErrors, BadQueriesThrowInsteadOfCrashing) {
  RailNetwork net;
  PathId p = net.BuildPath(Simple({Straight(10)}));
  RailCursor c = net.CursorOnPath(p, 5);
  EXPECT_THROW(net.Advance(c, NAN), RailError);
  // The fields are piece, s and dir. The network has a single piece, so 99 names none.
  RailCursor bad{99, 0, 1};
  EXPECT_THROW(net.Advance(bad, 1), RailError);
  RailCursor badDir{c.piece, 1, 0};
  EXPECT_THROW(net.Advance(badDir, 1), RailError);
  EXPECT_THROW(net.Sample(0, 11), RailError);
  EXPECT_THROW(net.PathLength(7), RailError);
  EXPECT_THROW(net.PointNode(p, "nope"), RailError);
  // An empty network has no nearest piece to return, so Locate throws.
  EXPECT_THROW(RailNetwork().Locate({0, 0, 0}), RailError);
  // Joining a node that is not where the piece starts.
  EXPECT_THROW(net.AddPiece(Straight(5), Pose{{3, 0, 0}, 0, 0}, net.StartNode(0)), RailError);
  // The Advance by NAN threw before it touched the cursor, so a caller that catches the error
  // still holds a usable position.
  EXPECT_EQ(c.s, 5);
}

}  // namespace
}  // namespace ts::rail
