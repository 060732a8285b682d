/*
 * Counts goods as they are made and as they leave the world, in the ledger of the session current
 * on this thread. The static calls find an item's kind through its PickupItems marker and skip
 * items without one.
 */
#include "core/item_ledger.hpp"

#include "core/game_context.hpp"
#include "core/pickup_items.hpp"
#include "platform/world/entity.hpp"

namespace freshstand {

ItemLedger& ItemLedger::Current() { return GameContext::Current().items; }

void ItemLedger::Made(const Entity& item) {
  if (const auto* marker = item.GetComponent<PickupItems>()) Current().made[Index(marker->ItemType)] += 1;
}

void ItemLedger::Ended(const Entity& item, End how) {
  // The marker is read from the live entity, so this must run before the item is destroyed.
  if (const auto* marker = item.GetComponent<PickupItems>()) {
    Current().ended[Index(marker->ItemType)][static_cast<std::size_t>(how)] += 1;
  }
}

std::int64_t ItemLedger::Ended(Helper::ItemType kind) const {
  std::int64_t total = 0;
  for (std::int64_t n : ended[Index(kind)]) total += n;
  return total;
}

std::string_view ItemLedger::Name(End how) {
  switch (how) {
    case End::Washed: return "washed";
    case End::IntoMachine: return "into a machine";
    case End::Eaten: return "eaten";
    case End::LeftWithCustomer: return "left with a customer";
    case End::Packed: return "packed";
    case End::Sold: return "sold";
    case End::Trashed: return "trashed";
    // Count is a size and not a way to end, so it shares the "?" of unknown values.
    case End::Count: break;
  }
  return "?";
}

}  // namespace freshstand
