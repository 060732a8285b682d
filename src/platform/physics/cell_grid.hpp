#pragma once
// The broad phase: a uniform grid over the floor plane, hashed so that only
// occupied cells cost memory and a map can sit anywhere on the plane.
//
// The physics rebuilds it every step. Each item is listed in every cell its
// bounds touch, so a query looks at the cells around it and its cost grows with
// what is nearby, not with everything in the world. Clearing is O(1) (slots
// carry the generation they were filled in) and storage is kept between steps,
// so a step in the steady state allocates nothing.

#include <cstdint>
#include <vector>

#include "platform/physics/shapes.hpp"

namespace freshstand {

class CellGrid {
 public:
  // Metres per cell side: about a character's reach plus a station's depth, so
  // that most shapes touch one to four cells.
  static constexpr float kCellSize = 4.f;
  // Items covering more cells than this (a floor-sized volume) are kept out of
  // the grid; the caller checks them against everything instead.
  static constexpr std::int64_t kMaxCellsPerItem = 64;

  void Clear();
  // Lists the item in every cell the bounds touch. Returns false, listing
  // nothing, when the bounds are too large for the grid (or not finite).
  bool Insert(const FloorBounds& bounds, std::uint32_t item);
  // Whether Insert would take these bounds.
  static bool Fits(const FloorBounds& bounds);
  // Calls visit(item) for every item listed in a cell the bounds touch. An item
  // spanning several of those cells is visited once per cell. Returns false,
  // visiting nothing, when the bounds do not fit the grid.
  template <class Visit>
  bool Query(const FloorBounds& bounds, Visit&& visit) const;

 private:
  struct CellRange {
    std::int32_t x0, z0, x1, z1;
  };
  struct Slot {
    std::uint64_t key = 0;
    std::uint32_t generation = 0;
    std::int32_t head = -1;  // first entry of the cell, chained through Entry::next
  };
  struct Entry {
    std::uint32_t item;
    std::int32_t next;
  };

  static bool Range(const FloorBounds& bounds, CellRange& out);
  static std::uint64_t Key(std::int32_t x, std::int32_t z) {
    return (std::uint64_t(std::uint32_t(x)) << 32) | std::uint32_t(z);
  }
  std::size_t Home(std::uint64_t key) const { return std::size_t((key * 0x9E3779B97F4A7C15ull) >> shift_); }
  const Slot* Find(std::uint64_t key) const;
  Slot& FindOrAdd(std::uint64_t key);
  void Grow();

  std::vector<Slot> slots_;  // open addressing, a power of two in size
  std::vector<Entry> entries_;
  std::uint32_t generation_ = 1;
  std::size_t used_ = 0;  // slots of the current generation
  int shift_ = 64;
};

template <class Visit>
bool CellGrid::Query(const FloorBounds& bounds, Visit&& visit) const {
  CellRange r;
  if (!Range(bounds, r)) return false;
  if (used_ == 0) return true;
  for (std::int32_t x = r.x0; x <= r.x1; ++x) {
    for (std::int32_t z = r.z0; z <= r.z1; ++z) {
      const Slot* slot = Find(Key(x, z));
      if (!slot) continue;
      for (std::int32_t e = slot->head; e >= 0; e = entries_[std::size_t(e)].next) {
        visit(entries_[std::size_t(e)].item);
      }
    }
  }
  return true;
}

}  // namespace freshstand
