// One coach per locomotive, wearing the same livery.
#include <vector>

#include "art/meshes/ArtKit.h"
#include "art/meshes/Liveries.h"

namespace ts::art::kit {

namespace {

enum class Shape { Box, Clerestory, Wedge, Round, Tall };

// StyleFor fills this by position, so a member added or moved here shifts the values in each of
// its rows.
struct CoachStyle {
  Shape shape;
  float half;  // half length to the end faces
  Color lower, side, windowBand, roof, door;
  Color stripe;  // thin line under the windows (alpha 0: none)
  bool buffers;
  int windows;
};

// Walks the closed outline once: bottom left corner, up the right side, then down the left. Nine
// right-hand points become 18 points and 18 bands, where band i is the edge leaving point i and
// the last one returns to the start. The result is built on the first call and shared afterwards.
const Profile& BoxProfile() {
  // Flat sides, a shoulder and a shallow roof; y from the floor at 1.2.
  static const Profile kBox = [] {
    Profile p;
    const std::vector<Vec2> right = {{1.35f, 0},    {1.45f, 0.1f}, {1.45f, 0.85f}, {1.45f, 1.25f}, {1.45f, 2.0f},
                                     {1.45f, 2.3f}, {1.3f, 2.6f},  {0.8f, 2.78f},  {0.3f, 2.82f}};
    const std::vector<Band> bands = {Band::Lower, Band::Lower, Band::Side, Band::Window,
                                     Band::Side,  Band::Side,  Band::Side, Band::Roof};
    p.points.push_back({-right[0].x, right[0].y});
    p.bands.push_back(Band::Under);
    for (size_t i = 0; i < right.size(); ++i) {
      p.points.push_back(right[i]);
      if (i + 1 < right.size()) p.bands.push_back(bands[i]);
    }
    p.bands.push_back(Band::Roof);
    // Counts i from 8 down to 1 without an unsigned wrap. Point 0 is left out because its mirror
    // image already opened the outline. Going down, the edge leaving point i is the one that
    // bands[i - 1] names on the right.
    for (size_t i = right.size(); i-- > 1;) {
      p.points.push_back({-right[i].x, right[i].y});
      p.bands.push_back(bands[i - 1]);
    }
    return p;
  }();
  return kBox;
}

// index must be 0 to 8: the livery is read before the switch, so the default case serves coach 8
// and does not catch bad values.
CoachStyle StyleFor(int index) {
  const Livery& lv = Liveries()[static_cast<size_t>(index)];
  const Color none{0, 0, 0, 0};
  switch (index) {
    case 0:
      return {Shape::Box, 9.0f, Shade(lv.body, 0.8f), lv.body, lv.body, lv.roof, Shade(lv.body, 0.7f), lv.second,
              true,       8};
    case 1:
      return {Shape::Clerestory, 9.0f, lv.body, lv.body, lv.second, lv.roof, Shade(lv.body, 0.75f), none, true, 7};
    case 2: return {Shape::Box, 9.0f, lv.body, lv.body, lv.body, lv.roof, Shade(lv.body, 0.7f), lv.stripe, true, 8};
    case 3: return {Shape::Box, 9.0f, lv.body, lv.body, lv.body, lv.roof, lv.second, lv.second, true, 6};
    case 4: return {Shape::Wedge, 10.0f, lv.second, lv.body, lv.body, lv.roof, Shade(lv.body, 0.85f), none, false, 9};
    case 5:
      // The body is nearly black (22, 22, 24), so this door is shaded by a factor above 1 where
      // the others go below it.
      return {Shape::Clerestory, 9.5f, lv.body, lv.body, lv.body, lv.roof, Shade(lv.body, 1.6f), lv.second, true, 8};
    case 6: return {Shape::Box, 9.5f, lv.body, lv.body, lv.body, lv.roof, Shade(lv.body, 0.75f), lv.stripe, false, 9};
    case 7: return {Shape::Round, 10.0f, lv.second, lv.body, lv.body, lv.roof, Shade(lv.body, 0.85f), none, false, 10};
    default: return {Shape::Tall, 10.0f, lv.second, lv.body, lv.body, lv.roof, Shade(lv.body, 0.8f), none, false, 9};
  }
}

}  // namespace

// Lofts one constant section from end to end, then hangs the details on heights measured from
// floorY and top, so a change of floor or profile carries them along.
void Coach(int index, MeshBuilder& b) {
  const Livery& lv = Liveries()[static_cast<size_t>(index)];
  const CoachStyle st = StyleFor(index);
  const float L = st.half;
  const bool stream = st.shape == Shape::Wedge || st.shape == Shape::Round || st.shape == Shape::Tall;
  const float floorY = st.shape == Shape::Tall || st.shape == Shape::Round ? 1.0f : (stream ? 1.1f : 1.2f);
  const Profile& p = st.shape == Shape::Wedge   ? StreamProfile(StreamShape::Wedge)
                     : st.shape == Shape::Round ? StreamProfile(StreamShape::Round)
                     : st.shape == Shape::Tall  ? StreamProfile(StreamShape::Tall)
                                                : BoxProfile();
  // Profile heights start at 0, so the ring offset lifts the section to floorY. With L = 9 the
  // body ends at 8.8 and the gangways reach 9.12.
  const LoftRing rings[] = {{-(L - 0.2f), {1, 1}, {0, floorY}}, {L - 0.2f, {1, 1}, {0, floorY}}};
  b.AddLoft(p.points, rings, [&](int, int seg) {
    // A negative seg names no edge of the outline and must be answered before the cast to size_t
    // below.
    if (seg < 0) return st.side;
    switch (p.bands[static_cast<size_t>(seg)]) {
      case Band::Under: return lv.under;
      case Band::Lower: return st.lower;
      case Band::Window: return st.windowBand;
      case Band::Roof: return st.roof;
      case Band::Skirt: return lv.second;
      case Band::Stripe: return lv.stripe;
      case Band::Side: break;
    }
    return st.side;
  });
  // Highest point of the roof; for the box section 2.82 + 1.2 = 4.02.
  float top = 0;
  for (Vec2 q : p.points) top = std::max(top, q.y + floorY);

  // Running gear, ends, gangways.
  Cuboid(b, {-1.0f, floorY - 0.45f, -3.5f}, {1.0f, floorY, 3.5f}, Shade(kSteel, 0.6f));
  Cuboid(b, {-0.65f, floorY + 0.1f, -(L + 0.12f)}, {0.65f, top - 0.5f, -(L - 0.2f)}, kRubber);
  Cuboid(b, {-0.65f, floorY + 0.1f, L - 0.2f}, {0.65f, top - 0.5f, L + 0.12f}, kRubber);
  if (st.buffers) {
    BufferBeam(b, L, 1, lv.under);
    BufferBeam(b, -L, -1, lv.under);
  } else {
    for (float s : {-1.0f, 1.0f}) {
      Cuboid(b, {-0.15f, 0.85f, s > 0 ? L - 0.25f : -(L + 0.3f)}, {0.15f, 1.1f, s > 0 ? L + 0.3f : -(L - 0.25f)},
             kBlack);
    }
  }

  // Windows between the doors, doors near each end.
  const float hw = stream ? 1.5f : kHalfWidth;
  // For the box section the panes span 1.35 to 1.92 above the floor, inside its Window band of
  // 1.25 to 2.0.
  const float winLo = floorY + (stream ? 1.55f : 1.35f), winHi = floorY + (stream ? 1.95f : 1.92f);
  SideWindows(b, hw, -(L - 2.4f), L - 2.4f, st.windows, winLo, winHi, kGlass);
  for (float s : {-1.0f, 1.0f}) {
    // The two cases keep z0 below z1 at both ends: with L = 9 the doors span 7.0 to 7.9 and -7.9
    // to -7.0, clear of the windows, which stop at 6.6.
    float z0 = s > 0 ? L - 2.0f : -(L - 1.1f), z1 = s > 0 ? L - 1.1f : -(L - 2.0f);
    SideWindows(b, hw, z0, z1, 1, floorY + 0.15f, winHi, st.door);
    // The door's glass stands 0.02 further out than the door, so the two do not share a plane.
    SideWindows(b, hw + 0.02f, z0, z1, 1, winLo, winHi - 0.05f, kGlass);
  }
  if (st.stripe.a > 0) SideStripe(b, hw, -(L - 0.2f), L - 0.2f, winLo - 0.2f, winLo - 0.1f, st.stripe);

  switch (st.shape) {
    case Shape::Clerestory: {
      // Sunk 0.05 into the roof: at x = 0.65 the box section is already about 0.03 below its top,
      // and a box resting on top would show a gap there.
      Cuboid(b, {-0.65f, top - 0.05f, -(L - 1.2f)}, {0.65f, top + 0.4f, L - 1.2f}, st.roof);
      SideWindows(b, 0.65f, -(L - 1.6f), L - 1.6f, 10, top + 0.08f, top + 0.3f, kGlass);
      if (index == 5) SideStripe(b, hw, -(L - 0.2f), L - 0.2f, winHi + 0.1f, winHi + 0.16f, lv.stripe);
      break;
    }
    case Shape::Round:
      // Overlaps the floor by 0.05 to close the joint, at the same heights (0.7 to 1.05) as the
      // matching box under locomotive 7.
      Cuboid(b, {-1.35f, 0.7f, -(L - 0.4f)}, {1.35f, floorY + 0.05f, L - 0.4f}, Shade(lv.body, 0.75f));
      break;
    case Shape::Tall:
      // Thin lines just below and above the windows, with the same 0.02 gap and 0.05 height as on
      // locomotive 8.
      SideStripe(b, hw + 0.02f, -(L - 0.3f), L - 0.3f, winLo - 0.07f, winLo - 0.02f, lv.second);
      SideStripe(b, hw + 0.02f, -(L - 0.3f), L - 0.3f, winHi + 0.02f, winHi + 0.07f, lv.second);
      break;
    case Shape::Box:
      if (index == 3) {
        EndPane(b, L - 0.2f, 1, -1.45f, 1.45f, floorY, top - 0.3f, lv.second);
        EndPane(b, -(L - 0.2f), -1, -1.45f, 1.45f, floorY, top - 0.3f, lv.second);
      }
      break;
    case Shape::Wedge: break;
  }
  // Tail lamps so a coach at the end of a train still reads as the back.
  Headlamp(b, {1.0f, floorY + 0.5f, -(L - 0.2f)}, -1, 0.09f, kRed);
  Headlamp(b, {-1.0f, floorY + 0.5f, -(L - 0.2f)}, -1, 0.09f, kRed);
}

}  // namespace ts::art::kit
