#pragma once
// The kit demo map's own rules (maps/kit.json): the component kit's pieces
// know nothing of each other, so this wires their events into a small loop.
//   - the cash pad, held for its delay, pays `CashPerVisit` banknotes;
//   - the shop's buy buttons put an orange or an apple into the fruit
//     backpack (greyed out while the backpack cannot take that fruit);
//   - the juice stand buys everything in the fruit backpack, each fruit at
//     `FruitPrice` plus `FruitPriceStep` per level of the price upgrade;
//   - the garden, once unlocked, shows its trees and takes its pad away;
//   - the cash backpack on the character shows a bundle per `CashPerBundle`.

#include <string_view>

#include "platform/world/component.hpp"
#include "platform/world/handle.hpp"
#include "unlocks/kit/backpacks.hpp"
#include "unlocks/kit/kit_items.hpp"
#include "unlocks/kit/placement.hpp"

namespace freshstand {

class TypeRegistry;

class KitDemo : public Component {
 public:
  std::string_view TypeName() const override { return "KitDemo"; }

  Handle<Quenholt::Placement> CashPad;
  int CashPerVisit = 25;
  Handle<Quenholt::BuyableItem> BuyOrange;
  Handle<Quenholt::BuyableItem> BuyApple;
  Handle<Quenholt::SpecialBackpack> FruitBackpack;
  Handle<Quenholt::Placement> JuiceStand;
  int FruitPrice = 20;
  int FruitPriceStep = 10;
  Handle<Quenholt::UpgradableItem> PriceUpgrade;
  Handle<Quenholt::UnlockableItem> Garden;
  Handle<Entity> GardenReveal;  // shown once the garden is unlocked
  Handle<Entity> GardenPad;     // the pad's model, gone once it is
  Handle<Quenholt::Backpack> CashBackpack;
  int CashPerBundle = 25;

  void Start() override;
  void Update() override;

  // What one fruit sells for now.
  int FruitValue() const;

 private:
  void PayVisit();
  void SellFruit();
  void ShowGarden();
  void AddFruit(Quenholt::SpecialBackpack::ResourceType kind);
};

void RegisterKitDemoTypes(TypeRegistry& registry);

}  // namespace freshstand
