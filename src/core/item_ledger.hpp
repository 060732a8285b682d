#pragma once
// A tally of the goods the stations make and of the ways they end, kept per
// game session. Every item made is, at any moment, either somewhere in the
// world (on a station's stack, carried by the character, a worker or a
// customer, on a table, or in flight between two of them) or counted here as
// ended, with how. The soak (bench/bench_soak.cpp) checks that balance over
// hours of play; the cost is one addition per item made or ended.
//
// Makers call Made when they create an item (trees, the washing machine, the
// machine, restores of stored stacks); whatever takes an item out of the
// world calls Ended just before destroying it. Garbage is pooled by the
// tables and never made or ended.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/helper_enums.hpp"

namespace freshstand {

class Entity;

struct ItemLedger {
  // How an item left the world.
  enum class End : std::uint8_t {
    Washed,            // a fruit that went into a crate at the washing machine
    IntoMachine,       // a crate emptied into a machine's fruit portions
    Eaten,             // eaten at a table
    LeftWithCustomer,  // still in a leaving customer's hands
    Packed,            // packed into a box at the package table
    Sold,              // handed over and gone with a buyer (cars at the drive-thru)
    Trashed,           // thrown into the trash
    Count,
  };
  static constexpr std::size_t kEnds = static_cast<std::size_t>(End::Count);
  static constexpr std::size_t kKinds = static_cast<std::size_t>(Helper::ItemType::Strawberry) + 1;

  std::array<std::int64_t, kKinds> made{};
  std::array<std::array<std::int64_t, kEnds>, kKinds> ended{};

  // The ledger of the current session.
  static ItemLedger& Current();
  // Counted by the item's kind (its PickupItems marker); items without one are not goods.
  static void Made(const Entity& item);
  static void Ended(const Entity& item, End how);

  std::int64_t Made(Helper::ItemType kind) const { return made[Index(kind)]; }
  std::int64_t Ended(Helper::ItemType kind) const;
  std::int64_t Ended(Helper::ItemType kind, End how) const {
    return ended[Index(kind)][static_cast<std::size_t>(how)];
  }
  static std::string_view Name(End how);

 private:
  static std::size_t Index(Helper::ItemType kind) {
    const auto i = static_cast<std::size_t>(kind);
    return i < kKinds ? i : 0;
  }
};

}  // namespace freshstand
