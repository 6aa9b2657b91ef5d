/*
 * Finds overlapping bounds by sorting proxies into square ground cells and comparing only those
 * that share one. Insert, Update and Remove keep static proxies filed in a lasting cell map, while
 * moving ones are merely listed and get binned afresh in FindPairs. Bin computes the cell range
 * and the big flag that decide where a proxy is filed, so it runs before AddStatic, and
 * RemoveStatic needs the range still as it was when filed. Freed ids are reused, so an id is valid
 * only until its Remove.
 */
#include "platform/physics/core/BroadPhase.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>

namespace ts::phys {

namespace {

// Going through uint32_t stops a negative z from sign-extending over the x half: x = 1, z = -1
// gives 0x00000001FFFFFFFF.
uint64_t Key(int32_t x, int32_t z) {
  return (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) | static_cast<uint32_t>(z);
}

// Floor, not truncation, keeps cells equally wide across zero: with 16-unit cells, 20 falls in
// cell 1 and -1 in cell -1.
int32_t CellOf(float v, float invCell) {
  // Clamp before the cast: far-off bounds just share the outermost cells.
  float c = std::clamp(std::floor(v * invCell), -1.0e9f, 1.0e9f);
  return static_cast<int32_t>(c);
}


}  // namespace

BroadPhase::BroadPhase(float cellSize) {
  if (!std::isfinite(cellSize) || cellSize <= 0) {
    std::ostringstream o;
    o << "BroadPhase: cell size " << cellSize << " must be positive";
    throw std::invalid_argument(o.str());
  }
  invCell_ = 1.0f / cellSize;
}

void BroadPhase::Check(const Aabb& b, const char* what, uint32_t user) const {
  if (Finite(b.min) && Finite(b.max) && b.min.x <= b.max.x && b.min.y <= b.max.y && b.min.z <= b.max.z) return;
  std::ostringstream o;
  o << "BroadPhase::" << what << ": bounds of user " << user << " (" << b.min.x << ", " << b.min.y << ", " << b.min.z
    << ")..(" << b.max.x << ", " << b.max.y << ", " << b.max.z << ") must be finite with min <= max";
  throw std::invalid_argument(o.str());
}

BroadPhase::Proxy& BroadPhase::Get(ProxyId id, const char* what) {
  if (id >= proxies_.size() || !proxies_[id].alive) {
    std::ostringstream o;
    o << "BroadPhase::" << what << ": proxy " << id << " is not in use";
    throw std::invalid_argument(o.str());
  }
  return proxies_[id];
}

void BroadPhase::Bin(Proxy& p) {
  p.x0 = CellOf(p.box.min.x, invCell_);
  p.z0 = CellOf(p.box.min.z, invCell_);
  p.x1 = CellOf(p.box.max.x, invCell_);
  p.z1 = CellOf(p.box.max.z, invCell_);
  // Needs 64 bits: after clamping, a side can span about 2e9 cells and the product about 4e18.
  // With 16-unit cells, bounds of 0..100 by 0..20 cover 7 x 2 = 14 cells; exactly kMaxCells still
  // goes into the grid.
  int64_t cells = (static_cast<int64_t>(p.x1) - p.x0 + 1) * (static_cast<int64_t>(p.z1) - p.z0 + 1);
  p.big = cells > kMaxCells;
}

void BroadPhase::AddStatic(ProxyId id) {
  Proxy& p = proxies_[id];
  if (p.big) {
    p.slot = static_cast<uint32_t>(bigStatic_.size());
    bigStatic_.push_back(id);
    return;
  }
  for (int32_t x = p.x0; x <= p.x1; ++x)
    for (int32_t z = p.z0; z <= p.z1; ++z) cells_[Key(x, z)].push_back(id);
}

void BroadPhase::RemoveStatic(ProxyId id) {
  Proxy& p = proxies_[id];
  if (p.big) {
    // Fills the gap with the last entry and corrects that entry's slot, so removal needs no
    // search. It also works when id is itself the last entry.
    ProxyId last = bigStatic_.back();
    bigStatic_[p.slot] = last;
    proxies_[last].slot = p.slot;
    bigStatic_.pop_back();
    return;
  }
  for (int32_t x = p.x0; x <= p.x1; ++x)
    for (int32_t z = p.z0; z <= p.z1; ++z) {
      auto it = cells_.find(Key(x, z));
      if (it == cells_.end()) continue;
      std::vector<ProxyId>& v = it->second;
      v.erase(std::find(v.begin(), v.end(), id));
      // Dropping emptied cells keeps the map from growing as static proxies are refiled elsewhere.
      if (v.empty()) cells_.erase(it);
    }
}

BroadPhase::ProxyId BroadPhase::Insert(const Aabb& bounds, uint32_t userId, bool isStatic) {
  // Checked before anything changes, so bad bounds throw without using up an id.
  Check(bounds, "Insert", userId);
  ProxyId id;
  if (!free_.empty()) {
    id = free_.back();
    free_.pop_back();
  } else {
    id = static_cast<ProxyId>(proxies_.size());
    proxies_.emplace_back();
  }
  Proxy& p = proxies_[id];
  // A reused entry must lose its old slot and stamp. Stamp 0 matches no search, since NextStamp
  // never returns it.
  p = Proxy{};
  p.box = bounds;
  p.user = userId;
  p.isStatic = isStatic;
  p.alive = true;
  Bin(p);
  if (isStatic) {
    AddStatic(id);
  } else {
    p.slot = static_cast<uint32_t>(moving_.size());
    moving_.push_back(id);
  }
  ++live_;
  return id;
}

void BroadPhase::Update(ProxyId id, const Aabb& bounds) {
  Proxy& p = Get(id, "Update");
  Check(bounds, "Update", p.user);
  if (!p.isStatic) {
    p.box = bounds;
    Bin(p);
    return;
  }
  // Works on a copy because RemoveStatic must still find the old cell range in p. If the range and
  // big flag come out the same, only the box needs storing.
  Proxy moved = p;
  moved.box = bounds;
  Bin(moved);
  if (moved.x0 == p.x0 && moved.z0 == p.z0 && moved.x1 == p.x1 && moved.z1 == p.z1 && moved.big == p.big) {
    p.box = bounds;
    return;
  }
  RemoveStatic(id);
  moved.slot = p.slot;
  p = moved;
  AddStatic(id);
}

void BroadPhase::Remove(ProxyId id) {
  Proxy& p = Get(id, "Remove");
  if (p.isStatic) {
    RemoveStatic(id);
  } else {
    ProxyId last = moving_.back();
    moving_[p.slot] = last;
    proxies_[last].slot = p.slot;
    moving_.pop_back();
  }
  p.alive = false;
  free_.push_back(id);
  --live_;
}

// When the counter wraps to 0, old stamps could match new ones, so all are cleared and counting
// restarts at 1.
uint32_t BroadPhase::NextStamp() {
  if (++stamp_ == 0) {
    for (Proxy& p : proxies_) p.stamp = 0;
    stamp_ = 1;
  }
  return stamp_;
}

void BroadPhase::Emit(const Proxy& a, const Proxy& b, std::vector<std::pair<uint32_t, uint32_t>>& out) const {
  if (!Overlaps(a.box, b.box)) return;
  out.emplace_back(std::min(a.user, b.user), std::max(a.user, b.user));
}

void BroadPhase::FindPairs(std::vector<std::pair<uint32_t, uint32_t>>& out) {
  out.clear();

  // Moving against static: only the cells each moving proxy covers. A static
  // proxy in several of those cells is stamped so it is tested once.
  for (ProxyId m : moving_) {
    const Proxy& p = proxies_[m];
    const uint32_t stamp = NextStamp();
    // A big mover scans the gridded static proxies directly instead of visiting its many cells;
    // big static ones are left to the bigStatic_ loop below, so none is tested twice.
    if (p.big) {
      for (const Proxy& q : proxies_)
        if (q.alive && q.isStatic && !q.big) Emit(p, q, out);
    } else {
      for (int32_t x = p.x0; x <= p.x1; ++x)
        for (int32_t z = p.z0; z <= p.z1; ++z) {
          auto it = cells_.find(Key(x, z));
          if (it == cells_.end()) continue;
          for (ProxyId s : it->second) {
            Proxy& q = proxies_[s];
            if (q.stamp == stamp) continue;
            q.stamp = stamp;
            Emit(p, q, out);
          }
        }
    }
    for (ProxyId s : bigStatic_) Emit(p, proxies_[s], out);
  }

  // Moving against moving: bin into cells, sort, and test within each cell.
  // A pair sharing several cells is reported only from the lowest cell they
  // share.
  binned_.clear();
  for (ProxyId m : moving_) {
    const Proxy& p = proxies_[m];
    if (p.big) continue;
    for (int32_t x = p.x0; x <= p.x1; ++x)
      for (int32_t z = p.z0; z <= p.z1; ++z) binned_.push_back({Key(x, z), m, x, z});
  }
  // The proxy id breaks ties within a cell, which makes the order of the pairs independent of the
  // sort's handling of equal keys.
  std::sort(binned_.begin(), binned_.end(),
            [](const Binned& a, const Binned& b) { return a.key != b.key ? a.key < b.key : a.proxy < b.proxy; });
  for (size_t i = 0; i < binned_.size();) {
    size_t end = i + 1;
    while (end < binned_.size() && binned_[end].key == binned_[i].key) ++end;
    for (size_t j = i; j < end; ++j)
      for (size_t k = j + 1; k < end; ++k) {
        const Proxy& a = proxies_[binned_[j].proxy];
        const Proxy& b = proxies_[binned_[k].proxy];
        // Example: x ranges 0..2 and 1..3 in the same z row share cells 1 and 2; the larger lower
        // bound is 1, so only cell 1 reports the pair.
        if (std::max(a.x0, b.x0) != binned_[i].x || std::max(a.z0, b.z0) != binned_[i].z) continue;
        Emit(a, b, out);
      }
    i = end;
  }
  for (ProxyId m : moving_) {
    const Proxy& p = proxies_[m];
    if (!p.big) continue;
    for (ProxyId o : moving_) {
      const Proxy& q = proxies_[o];
      // Two big movers meet twice in these loops; only the pass where p has the lower slot reports
      // them. A smaller q never takes the role of p, so it needs no such test.
      if (o == m || (q.big && q.slot < p.slot)) continue;
      Emit(p, q, out);
    }
  }
}

}  // namespace ts::phys
