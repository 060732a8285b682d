#include "platform/physics/cell_grid.hpp"

namespace freshstand {

namespace {
// Cell coordinates stay well inside int32 so that ranges and keys cannot wrap;
// shapes beyond this (kilometres away: a broken transform) are kept out.
constexpr float kMaxCellCoordinate = 1e9f;
constexpr float kInverseCellSize = 1.f / CellGrid::kCellSize;
// Starting table size; it doubles while more than half of it is in use.
constexpr std::size_t kInitialSlots = 256;
}  // namespace

namespace {
// floor() for values already known to fit an int32, without a library call.
std::int32_t FloorToInt(float v) {
  const auto i = std::int32_t(v);
  return float(i) > v ? i - 1 : i;
}
}  // namespace

bool CellGrid::Range(const FloorBounds& bounds, CellRange& out) {
  const float x0 = bounds.min.x * kInverseCellSize;
  const float z0 = bounds.min.y * kInverseCellSize;
  const float x1 = bounds.max.x * kInverseCellSize;
  const float z1 = bounds.max.y * kInverseCellSize;
  // Written so that NaN fails every test.
  const auto inside = [](float v) { return v >= -kMaxCellCoordinate && v <= kMaxCellCoordinate; };
  if (!inside(x0) || !inside(z0) || !inside(x1) || !inside(z1)) return false;
  out = {FloorToInt(x0), FloorToInt(z0), FloorToInt(x1), FloorToInt(z1)};
  if (out.x1 < out.x0 || out.z1 < out.z0) return false;
  return std::int64_t(out.x1 - out.x0 + 1) * std::int64_t(out.z1 - out.z0 + 1) <= kMaxCellsPerItem;
}

bool CellGrid::Fits(const FloorBounds& bounds) {
  CellRange ignored;
  return Range(bounds, ignored);
}

void CellGrid::Clear() {
  entries_.clear();
  used_ = 0;
  if (++generation_ == 0) {  // wrapped: forget every slot for real, once in 2^32 steps
    for (Slot& s : slots_) s.generation = 0;
    generation_ = 1;
  }
}

const CellGrid::Slot* CellGrid::Find(std::uint64_t key) const {
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = Home(key);; i = (i + 1) & mask) {
    const Slot& s = slots_[i];
    if (s.generation != generation_) return nullptr;
    if (s.key == key) return &s;
  }
}

CellGrid::Slot& CellGrid::FindOrAdd(std::uint64_t key) {
  if ((used_ + 1) * 2 > slots_.size()) Grow();
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = Home(key);; i = (i + 1) & mask) {
    Slot& s = slots_[i];
    if (s.generation != generation_) {
      s = {key, generation_, -1};
      ++used_;
      return s;
    }
    if (s.key == key) return s;
  }
}

void CellGrid::Grow() {
  std::vector<Slot> old = std::move(slots_);
  const std::size_t size = old.empty() ? kInitialSlots : old.size() * 2;
  slots_.assign(size, Slot{});
  shift_ = 64;
  for (std::size_t s = size; s > 1; s >>= 1) --shift_;
  // Fresh slots carry generation 0, which is never current.
  const std::size_t mask = size - 1;
  for (const Slot& s : old) {
    if (s.generation != generation_) continue;
    std::size_t i = Home(s.key);
    while (slots_[i].generation == generation_) i = (i + 1) & mask;
    slots_[i] = s;
  }
}

bool CellGrid::Insert(const FloorBounds& bounds, std::uint32_t item) {
  CellRange r;
  if (!Range(bounds, r)) return false;
  for (std::int32_t x = r.x0; x <= r.x1; ++x) {
    for (std::int32_t z = r.z0; z <= r.z1; ++z) {
      Slot& slot = FindOrAdd(Key(x, z));
      entries_.push_back({item, slot.head});
      slot.head = std::int32_t(entries_.size() - 1);
    }
  }
  return true;
}

}  // namespace freshstand
