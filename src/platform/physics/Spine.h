// The stretch of track a train covers: the pieces from its rear to its front
// in order, so the bodies behind the leading end follow the route it took
// even when a switch is thrown under the train. Private to the physics bridge.
#pragma once

#include <vector>

#include "platform/physics/core/RailNetwork.h"

namespace ts::physbridge {

/// Moves `c` by `distance` like RailNetwork::Advance, calling `entered(c)` each
/// time it crosses onto another piece (c is then just inside that piece).
template <class F>
rail::AdvanceResult AdvanceNoting(const rail::RailNetwork& net, rail::RailCursor& c, float distance, F&& entered);

class Spine {
 public:
  struct Seg {
    rail::PieceId piece;
    int dir;  // +1: the train's forward runs towards increasing s on this piece
  };

  // Room for a train over many short pieces, so riding never allocates.
  Spine() { segs_.reserve(16); }
  Spine(const Spine&) = default;
  Spine& operator=(const Spine&) = default;

  /// Lays the spine forward from `rear` over `length` by the switches as set
  /// now. Returns the length actually laid (shorter where the line ends).
  float Lay(const rail::RailNetwork& net, rail::RailCursor rear, float length);
  /// Moves the whole train by `distance` (+ forward). The leading end takes
  /// the enabled pieces; the rest follows the spine.
  rail::AdvanceResult Move(const rail::RailNetwork& net, float distance);
  /// The train-facing cursor `along` units ahead of the rear (clamped to the spine).
  rail::RailCursor At(const rail::RailNetwork& net, float along) const;
  float length() const { return length_; }
  bool empty() const { return segs_.empty(); }

 private:
  // Drops the part of the spine that lies more than length_ behind the front
  // (fromFront) or ahead of the rear (!fromFront).
  void Trim(const rail::RailNetwork& net, bool fromFront);

  std::vector<Seg> segs_;  // rear to front
  float sRear_ = 0;        // s on segs_.front()
  float sFront_ = 0;       // s on segs_.back()
  float length_ = 0;
};

// Advance crosses every node it can in one call; this steps node by node so
// the caller learns each piece entered. The nudge goes just past a node: more
// than Advance's arrival tolerance, less than the shortest piece.
template <class F>
rail::AdvanceResult AdvanceNoting(const rail::RailNetwork& net, rail::RailCursor& c, float distance, F&& entered) {
  constexpr double kArrive = 1e-5;
  constexpr double kNudge = 5e-5;
  rail::AdvanceResult out;
  const int sense = distance >= 0 ? 1 : -1;
  double remaining = distance >= 0 ? distance : -static_cast<double>(distance);
  double travelled = 0;
  while (remaining > 0) {
    const int move = c.dir * sense;
    const double len = net.PieceLength(c.piece);
    const double room = move > 0 ? len - c.s : c.s;
    if (remaining <= room + kArrive) {
      rail::AdvanceResult r = net.Advance(c, static_cast<float>(sense * remaining));
      travelled += r.travelled >= 0 ? r.travelled : -r.travelled;
      out.hitEnd = r.hitEnd;
      break;
    }
    const double step = room + kNudge;
    const rail::PieceId before = c.piece;
    rail::AdvanceResult r = net.Advance(c, static_cast<float>(sense * step));
    travelled += r.travelled >= 0 ? r.travelled : -r.travelled;
    if (r.hitEnd) {
      out.hitEnd = true;
      break;
    }
    if (c.piece != before) entered(c);
    remaining -= step;
  }
  out.travelled = static_cast<float>(sense * travelled);
  return out;
}

}  // namespace ts::physbridge
