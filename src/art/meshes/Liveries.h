// Liveries shared by each locomotive and its coach, and the cross-sections of the
// streamlined bodies. Internal to art/meshes/.
#pragma once

#include <array>
#include <vector>

#include "art/meshes/ArtKit.h"

namespace ts::art::kit {

struct Livery {
  Color body;    // the colour the train is known by
  Color second;  // ends, lower band or lining
  Color stripe;
  Color roof;
  Color under;
};

/// One per locomotive index; coach_N wears Liveries()[N] too.
const std::array<Livery, 9>& Liveries();

/// Which part of a body cross-section an edge belongs to, so liveries can paint it.
enum class Band { Under, Skirt, Lower, Side, Stripe, Window, Roof };
Color BandColor(const Livery& lv, Band band);

/// Cross-section for AddLoft: points counter-clockwise, y from 0 at the body floor;
/// bands[i] names the edge from point i to point i + 1.
struct Profile {
  std::vector<Vec2> points;
  std::vector<Band> bands;
};
enum class StreamShape { Wedge, Round, Tall };
const Profile& StreamProfile(StreamShape shape);

}  // namespace ts::art::kit
