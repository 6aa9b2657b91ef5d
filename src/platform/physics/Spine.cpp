/*
 * Keeps an ordered chain of track pieces under a train, with an s offset at each end. Lay builds
 * the chain and fixes its length; Move then advances only the leading end through the rail
 * network, and Trim derives the other end from the pieces already recorded. At walks the same
 * chain from the rear. Lay has to come first: Move does nothing on an empty chain, and At reads
 * the first piece unconditionally.
 */
#include "platform/physics/Spine.h"

#include <algorithm>
#include <cmath>

namespace ts::physbridge {

using rail::RailCursor;

namespace {
// s where a train running along `dir` enters / leaves a piece of length len.
float EntryS(int dir, float len) { return dir > 0 ? 0.0f : len; }
float ExitS(int dir, float len) { return dir > 0 ? len : 0.0f; }
}  // namespace

float Spine::Lay(const rail::RailNetwork& net, RailCursor rear, float length) {
  segs_.clear();
  segs_.push_back({rear.piece, rear.dir});
  sRear_ = rear.s;
  RailCursor c = rear;
  rail::AdvanceResult r = AdvanceNoting(net, c, std::max(0.0f, length), [&](const RailCursor& at) {
    segs_.push_back({at.piece, at.dir});
  });
  sFront_ = c.s;
  // Keeps the distance really travelled, not the one asked for, because Trim later places the
  // trailing end by it.
  length_ = r.travelled;
  return length_;
}

rail::AdvanceResult Spine::Move(const rail::RailNetwork& net, float distance) {
  rail::AdvanceResult r;
  if (segs_.empty() || distance == 0) return r;
  if (distance > 0) {
    RailCursor c{segs_.back().piece, sFront_, segs_.back().dir};
    r = AdvanceNoting(net, c, distance, [&](const RailCursor& at) { segs_.push_back({at.piece, at.dir}); });
    sFront_ = c.s;
    Trim(net, true);
  } else {
    // The cursor still faces the train's forward direction; the negative distance makes it run
    // backwards. Each piece entered lies behind the previous one, so it goes in at the beginning.
    RailCursor c{segs_.front().piece, sRear_, segs_.front().dir};
    r = AdvanceNoting(net, c, distance, [&](const RailCursor& at) {
      segs_.insert(segs_.begin(), Seg{at.piece, at.dir});
    });
    sRear_ = c.s;
    Trim(net, false);
  }
  return r;
}

// Example with pieces of length 10, all dir +1, length_ 12 and sFront_ 5: the front piece covers
// 5, the remaining 7 are measured back from s = 10 on the piece behind, so sRear_ becomes 3.
void Spine::Trim(const rail::RailNetwork& net, bool fromFront) {
  double remaining = length_;
  if (fromFront) {
    // Walk back from the front; everything before the rear goes.
    size_t k = segs_.size() - 1;
    float s = sFront_;
    for (;;) {
      const Seg& g = segs_[k];
      const float len = net.PieceLength(g.piece);
      const double avail = g.dir > 0 ? s : len - s;
      if (remaining <= avail || k == 0) {
        const double back = std::min(remaining, avail);
        sRear_ = std::clamp(static_cast<float>(s - g.dir * back), 0.0f, len);
        segs_.erase(segs_.begin(), segs_.begin() + static_cast<long>(k));
        return;
      }
      remaining -= avail;
      --k;
      s = ExitS(segs_[k].dir, net.PieceLength(segs_[k].piece));
    }
  }
  size_t k = 0;
  float s = sRear_;
  for (;;) {
    const Seg& g = segs_[k];
    const float len = net.PieceLength(g.piece);
    const double avail = g.dir > 0 ? len - s : s;
    if (remaining <= avail || k + 1 == segs_.size()) {
      const double ahead = std::min(remaining, avail);
      sFront_ = std::clamp(static_cast<float>(s + g.dir * ahead), 0.0f, len);
      segs_.resize(k + 1);
      return;
    }
    remaining -= avail;
    ++k;
    s = EntryS(segs_[k].dir, net.PieceLength(segs_[k].piece));
  }
}

RailCursor Spine::At(const rail::RailNetwork& net, float along) const {
  double remaining = std::clamp(along, 0.0f, length_);
  float s = sRear_;
  for (size_t k = 0;; ++k) {
    const Seg& g = segs_[k];
    const float len = net.PieceLength(g.piece);
    const bool last = k + 1 == segs_.size();
    // The last piece counts only up to sFront_, so rounding cannot carry the cursor past the
    // front.
    const double avail = last ? std::fabs(sFront_ - s) : (g.dir > 0 ? len - s : s);
    if (remaining <= avail || last) {
      const double ahead = std::min(remaining, avail);
      return RailCursor{g.piece, std::clamp(static_cast<float>(s + g.dir * ahead), 0.0f, len), g.dir};
    }
    remaining -= avail;
    s = EntryS(segs_[k + 1].dir, net.PieceLength(segs_[k + 1].piece));
  }
}

}  // namespace ts::physbridge
