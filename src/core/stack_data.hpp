#pragma once
// One stack of goods: a station's output, a counter's pile, the player's or a
// worker's carried stack. Plain data; the transfers live in StackManager.

#include <optional>
#include <vector>

#include "core/helper_enums.hpp"
#include "platform/world/entity.hpp"
#include "platform/world/handle.hpp"

namespace freshstand {

// What a new stack's unconfigured price per item is.
inline constexpr float kDefaultCostPerItem = 5.f;

struct StackData {
  Handle<Entity> parent;  // anchor the stack is built on
  int count = 0;          // pushes minus transfers out; `items` is authoritative
  bool filled = false;    // closed for the player's loose-pickup path
  bool empty = false;     // false after any push; true only after the player's sell-all
  float distanceX = 0;    // next placement (local to the anchor, or world, see WorldSpace)
  float distanceY = 0;    // height of the next placement, never below 0
  float distanceZ = 0;
  float offsetY = 0;  // height one Item adds
  float offsetZ = 0;
  float offSetYForGarbage = 0;
  float offSetYForPackageItem = 0;
  float offSetYForFruit = 0;
  float offSetYForFruitCrate = 0;
  float totalCoins = 0;
  float CostPerItem = kDefaultCostPerItem;
  std::vector<Handle<Entity>> items;        // bottom first: back() is the top, the last pushed
  std::vector<Handle<Entity>> CustomPlace;  // fixed rack slots, by slot number

  // The height one item of `kind` adds to this stack; 0 for kinds that add none.
  float KindHeight(Helper::ItemType kind) const;
  // The height of this item on this stack, from its PickupItems marker. An item
  // without a marker counts as a kind that adds no height.
  float ItemHeight(const Entity& item) const;
  // The top item. Items destroyed while on the stack count as none: they are
  // dropped from the top (and from `count`) first. nullptr when nothing is left.
  Entity* LiveTop();
};

// Whether a kind changes a stack's height at all (Item, ItemPackage, Garbage, Fruit, FruitCrate).
bool KindHasHeight(Helper::ItemType kind);
// The kind named by the item's PickupItems marker, or nothing when it has none.
std::optional<Helper::ItemType> ItemKindOf(const Entity& item);

}  // namespace freshstand
