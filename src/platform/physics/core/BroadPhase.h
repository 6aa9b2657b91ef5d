// Broad phase: which collider bounds overlap, without testing every pair.
//
// A uniform grid over the ground plane (x, z); height is only compared. Static
// proxies (scenery, rails, trigger volumes that never move) live in a
// persistent hash of cells; moving proxies are binned again on each
// FindPairs, which then only looks at the cells the moving proxies cover.
// Static-static pairs are never reported: nothing moves them into or out of
// contact. Proxies covering more than kMaxCells cells (a ground slab, a long
// tunnel) are kept on a side list and tested directly.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/physics/core/Collision.h"

namespace ts::phys {

class BroadPhase {
 public:
  using ProxyId = uint32_t;
  static constexpr int kMaxCells = 64;

  /// cellSize: about the size of a typical moving collider (a wagon).
  explicit BroadPhase(float cellSize = 16.0f);

  /// Bad bounds (non-finite, min > max) and unknown ids throw
  /// std::invalid_argument naming the proxy.
  ProxyId Insert(const Aabb& bounds, uint32_t userId, bool isStatic);
  void Update(ProxyId proxy, const Aabb& bounds);
  void Remove(ProxyId proxy);
  size_t ProxyCount() const { return live_; }

  /// Fills `out` (cleared first) with the user ids of every pair of proxies
  /// whose bounds overlap or touch, at least one of them moving, each pair
  /// once with the smaller user id first. Order is deterministic. Reuses its
  /// own buffers and `out`'s capacity, so steady state does not allocate.
  void FindPairs(std::vector<std::pair<uint32_t, uint32_t>>& out);

 private:
  struct Proxy {
    Aabb box;
    uint32_t user = 0;
    bool isStatic = false;
    bool alive = false;
    bool big = false;  // on the side list instead of in cells
    int32_t x0 = 0, z0 = 0, x1 = 0, z1 = 0;
    uint32_t slot = 0;  // index in moving_ / bigStatic_
    uint32_t stamp = 0;
  };
  struct Binned {
    uint64_t key;
    uint32_t proxy;
    int32_t x, z;
  };
  struct KeyHash {
    size_t operator()(uint64_t k) const {
      k ^= k >> 33;
      k *= 0xff51afd7ed558ccdULL;
      k ^= k >> 33;
      return static_cast<size_t>(k);
    }
  };

  Proxy& Get(ProxyId id, const char* what);
  void Check(const Aabb& b, const char* what, uint32_t user) const;
  void Bin(Proxy& p);          // cell range + big flag
  void AddStatic(ProxyId id);  // into cells or side list
  void RemoveStatic(ProxyId id);
  void Emit(const Proxy& a, const Proxy& b, std::vector<std::pair<uint32_t, uint32_t>>& out) const;
  uint32_t NextStamp();

  float invCell_;
  std::vector<Proxy> proxies_;
  std::vector<ProxyId> free_;
  std::vector<ProxyId> moving_;
  std::vector<ProxyId> bigStatic_;
  std::unordered_map<uint64_t, std::vector<ProxyId>, KeyHash> cells_;
  std::vector<Binned> binned_;  // moving proxies per cell, rebuilt each FindPairs
  uint32_t stamp_ = 0;
  size_t live_ = 0;
};

}  // namespace ts::phys
