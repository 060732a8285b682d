/*
 * Works out how much height an item adds to a stack and finds the topmost item that still exists.
 * The kind comes from the item's marker and the height from the stack's own offsets, so one item
 * can count differently on two stacks.
 */
#include "core/stack_data.hpp"

#include "core/pickup_items.hpp"

namespace freshstand {

using Helper::ItemType;

// Keep these cases in step with KindHeight: StackManager::ToPlayer changes heights only for kinds
// listed here.
bool KindHasHeight(ItemType kind) {
  switch (kind) {
    case ItemType::Item:
    case ItemType::ItemPackage:
    case ItemType::Garbage:
    case ItemType::Fruit:
    case ItemType::FruitCrate: return true;
    default: return false;
  }
}

float StackData::KindHeight(ItemType kind) const {
  switch (kind) {
    case ItemType::Item: return offsetY;
    case ItemType::ItemPackage: return offSetYForPackageItem;
    case ItemType::Garbage: return offSetYForGarbage;
    case ItemType::Fruit: return offSetYForFruit;
    case ItemType::FruitCrate: return offSetYForFruitCrate;
    default: return 0.f;
  }
}

std::optional<ItemType> ItemKindOf(const Entity& item) {
  if (const auto* marker = item.GetComponent<PickupItems>()) return marker->ItemType;
  return std::nullopt;
}

float StackData::ItemHeight(const Entity& item) const {
  const auto kind = ItemKindOf(item);
  return kind ? KindHeight(*kind) : 0.f;
}

Entity* StackData::LiveTop() {
  while (!items.empty()) {
    Entity* top = items.back().get();
    // Destroyed this frame is as good as gone: it vanishes at the frame's end.
    if (top && !top->pendingDestroy()) return top;
    // With three items of which the top two are destroyed, two passes leave one item and lower
    // count by 2, stopping at 0.
    items.pop_back();
    if (count > 0) --count;
  }
  return nullptr;
}

}  // namespace freshstand
