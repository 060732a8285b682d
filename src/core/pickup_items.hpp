#pragma once
// The marker every item carries: its kind, which selects the height it adds to
// a stack, and the flavour of a fruit-based item (Orange or Strawberry).

#include <string_view>

#include "core/helper_enums.hpp"
#include "platform/world/component.hpp"
#include "platform/world/entity.hpp"

namespace freshstand {

class PickupItems : public Component {
 public:
  std::string_view TypeName() const override { return "PickupItems"; }

  Helper::ItemType ItemType = Helper::ItemType::Money;
  // Declared as an item kind: Orange or Strawberry, set by the producing machine.
  Helper::ItemType FruitType = Helper::ItemType::Money;
};

// An item made from strawberries (its marker's FruitType), whatever its kind.
inline bool IsStrawberry(const Entity& item) {
  const auto* marker = item.GetComponent<PickupItems>();
  return marker && marker->FruitType == Helper::ItemType::Strawberry;
}

}  // namespace freshstand
