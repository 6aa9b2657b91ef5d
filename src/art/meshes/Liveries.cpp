/*
 * Supplies the paint and the body sections that the locomotive and coach builders share. A builder
 * picks a livery by train index, lofts the points of a section, and uses the band of each edge to
 * choose a colour from that livery. The streamlined sections are written as right halves only and
 * closed by mirroring, which keeps both sides identical. The tables are built on first use and
 * handed out as const references that stay valid, so callers need no set-up call.
 */
#include "art/meshes/Liveries.h"

#include <cstddef>

namespace ts::art::kit {

const std::array<Livery, 9>& Liveries() {
  // Rows are positional: body, second, stripe, roof, under. The row number is the train index that
  // the switches in Coaches.cpp and Locomotives.cpp use, so rows cannot be reordered on their own.
  static const std::array<Livery, 9> kLiveries = {{
      {Rgb(40, 145, 65), kYellow, kYellow, Rgb(70, 78, 72), kBlack},                                    // 0 shunter
      {Rgb(190, 30, 30), Rgb(242, 228, 190), Rgb(242, 228, 190), Rgb(60, 58, 56), kBlack},              // 1 steam
      {Rgb(30, 75, 180), kYellow, kWhite, Rgb(60, 66, 78), kBlack},                                     // 2 freight
      {Rgb(150, 155, 162), Rgb(250, 205, 20), Rgb(250, 205, 20), Rgb(95, 100, 108), kBlack},            // 3 electric
      {Rgb(240, 240, 236), Rgb(205, 30, 30), Rgb(205, 30, 30), Rgb(232, 232, 228), Rgb(60, 60, 65)},    // 4
      {Rgb(22, 22, 24), Rgb(200, 25, 30), Rgb(215, 170, 60), Rgb(50, 50, 52), kBlack},                  // 5 express
      {Rgb(240, 118, 20), kWhite, kWhite, Rgb(40, 40, 42), kBlack},                                     // 6 switcher
      {Rgb(200, 204, 212), Rgb(160, 164, 172), Rgb(20, 70, 170), Rgb(210, 214, 222), Rgb(60, 62, 68)},  // 7
      {Rgb(95, 35, 130), Rgb(215, 175, 55), Rgb(215, 175, 55), Rgb(80, 28, 110), kBlack},               // 8 luxury
  }};
  return kLiveries;
}

// Skirt and Lower share the second colour. Window gets the body colour because the glass is added
// as separate panes over it.
Color BandColor(const Livery& lv, Band band) {
  switch (band) {
    case Band::Under: return lv.under;
    case Band::Skirt: return lv.second;
    case Band::Lower: return lv.second;
    case Band::Stripe: return lv.stripe;
    case Band::Roof: return lv.roof;
    case Band::Side:
    case Band::Window: return lv.body;
  }
  return lv.body;
}

namespace {

// Right half of a section, bottom to top (x > 0 except the first point); the left half is
// mirrored. bandsRight[i] names the edge from right[i] to right[i + 1]; the top edge joining
// the halves is Roof and the bottom edge Under.
Profile Mirrored(const std::vector<Vec2>& right, const std::vector<Band>& bandsRight) {
  // right must not be empty, and bandsRight needs one entry fewer than right. With n points on the
  // right the outline has 2n points and 2n bands: the eight of the wedge give 16.
  Profile p;
  p.points.push_back({-right.front().x, right.front().y});
  p.bands.push_back(Band::Under);
  for (size_t i = 0; i < right.size(); ++i) {
    p.points.push_back(right[i]);
    if (i + 1 < right.size()) p.bands.push_back(bandsRight[i]);
  }
  p.bands.push_back(Band::Roof);  // across the top
  // Stops at 1, since the mirror of point 0 already opened the outline; that point also closes it.
  for (size_t i = right.size(); i-- > 1;) {
    p.points.push_back({-right[i].x, right[i].y});
    p.bands.push_back(bandsRight[i - 1]);
  }
  return p;
}

}  // namespace

const Profile& StreamProfile(StreamShape shape) {
  static const Profile kWedge =
      Mirrored({{1.25f, 0},
                {1.45f, 0.3f},
                {1.45f, 0.9f},
                {1.45f, 1.45f},
                {1.45f, 2.05f},
                {1.35f, 2.5f},
                {1.0f, 2.8f},
                {0.4f, 2.92f}},
               {Band::Lower, Band::Lower, Band::Side, Band::Window, Band::Roof, Band::Roof, Band::Roof});
  static const Profile kRound =
      Mirrored({{1.1f, 0},
                {1.42f, 0.35f},
                {1.5f, 0.9f},
                {1.5f, 1.35f},
                {1.45f, 2.05f},
                {1.25f, 2.55f},
                {0.85f, 2.85f},
                {0.3f, 2.97f}},
               {Band::Lower, Band::Side, Band::Stripe, Band::Window, Band::Roof, Band::Roof, Band::Roof});
  // The pairs at 1.0 and 1.12 and at 1.5 and 1.62 do not change the shape, as x stays 1.5. They
  // cut out two edges 0.12 high that can be painted as lines.
  static const Profile kTall = Mirrored({{1.2f, 0},
                                         {1.45f, 0.25f},
                                         {1.5f, 0.55f},
                                         {1.5f, 1.0f},
                                         {1.5f, 1.12f},
                                         {1.5f, 1.5f},
                                         {1.5f, 1.62f},
                                         {1.46f, 2.1f},
                                         {1.3f, 2.6f},
                                         {0.95f, 2.95f},
                                         {0.4f, 3.1f}},
                                        {Band::Skirt, Band::Skirt, Band::Side, Band::Stripe, Band::Side, Band::Stripe,
                                         Band::Side, Band::Roof, Band::Roof, Band::Roof});
  switch (shape) {
    case StreamShape::Wedge: return kWedge;
    case StreamShape::Round: return kRound;
    case StreamShape::Tall: return kTall;
  }
  // Reached only by a value outside the enum.
  return kWedge;
}

}  // namespace ts::art::kit
