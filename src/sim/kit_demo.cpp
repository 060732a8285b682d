/*
 * Turns the kit's events into changes to the banknote count and the fruit backpack, and shows the
 * result. Start adds the listeners; after that the handlers act when events fire, while Update
 * reads the current counts and pushes them out to the buy buttons and the cash backpack. Handles
 * are resolved at the moment of use, and a null one skips the work that needs it, so a map may
 * leave fields unset.
 */
#include "sim/kit_demo.hpp"

#include "platform/hud/hud_widgets.hpp"
#include "platform/maps/type_registry.hpp"
#include "platform/world/entity.hpp"
#include "ui/kit/kit_listener.hpp"
#include "unlocks/kit/resources_system.hpp"

namespace freshstand {

namespace {

using Quenholt::CallWhileAlive;
using Quenholt::ResourcesSystem;
using Quenholt::SpecialBackpack;
constexpr ResourcesSystem::ResourceType kBanknotes = ResourcesSystem::ResourceType::Banknotes;

// Greys out a buy button while its fruit cannot go into the backpack.
void Gate(const Handle<Quenholt::BuyableItem>& item, bool fits) {
  // The item, its buy part and the button may each be null; the button is then left as it was.
  const Quenholt::BuyableItem* buyable = item.get();
  const Quenholt::ButtonBuy* buy = buyable ? buyable->_buttonBuy.get() : nullptr;
  if (HudButton* button = buy ? buy->Button.get() : nullptr) button->interactable = fits;
}

// An empty backpack takes either kind, but one holding oranges refuses apples until it is emptied.
// The shown kind counts only while there are items, so a kind left from an earlier load blocks
// nothing.
bool Fits(const SpecialBackpack& backpack, SpecialBackpack::ResourceType kind) {
  return !backpack.IsBackpackFull() && (backpack.ItemsCount() == 0 || backpack.ShowedItemsType == kind);
}

}  // namespace

void KitDemo::Start() {
  if (Quenholt::Placement* pad = CashPad.get()) {
    pad->OnEnterPlacement.AddListener(CallWhileAlive(*this, &KitDemo::PayVisit));
  }
  if (Quenholt::Placement* stand = JuiceStand.get()) {
    stand->OnEnterPlacement.AddListener(CallWhileAlive(*this, &KitDemo::SellFruit));
  }
  // These listeners must also pass a fruit kind, so they are lambdas holding a handle, which is
  // checked at each call, instead of a raw pointer.
  const Handle<KitDemo> self(this);
  if (Quenholt::BuyableItem* orange = BuyOrange.get()) {
    orange->OnBought.AddListener([self] {
      if (KitDemo* demo = self.get()) demo->AddFruit(SpecialBackpack::ResourceType::Orange);
    });
  }
  if (Quenholt::BuyableItem* apple = BuyApple.get()) {
    apple->OnBought.AddListener([self] {
      if (KitDemo* demo = self.get()) demo->AddFruit(SpecialBackpack::ResourceType::Apple);
    });
  }
  if (Quenholt::UnlockableItem* garden = Garden.get()) {
    garden->OnUnlockItem.AddListener(CallWhileAlive(*this, &KitDemo::ShowGarden));
    // A garden already unlocked at this point is shown at once, without waiting for the event.
    if (garden->IsUnlocked) ShowGarden();
  }
}

void KitDemo::Update() {
  if (const SpecialBackpack* backpack = FruitBackpack.get()) {
    Gate(BuyOrange, Fits(*backpack, SpecialBackpack::ResourceType::Orange));
    Gate(BuyApple, Fits(*backpack, SpecialBackpack::ResourceType::Apple));
  }
  const ResourcesSystem* resources = ResourcesSystem::Instance.get();
  // The check on CashPerBundle prevents a division by zero. The division drops the remainder: 60
  // banknotes at 25 per bundle show 2 bundles.
  if (Quenholt::Backpack* cash = CashBackpack.get(); cash && resources && CashPerBundle > 0) {
    cash->SetItemsCount(resources->GetResourceCount(kBanknotes) / CashPerBundle);
  }
}

int KitDemo::FruitValue() const {
  const Quenholt::UpgradableItem* upgrade = PriceUpgrade.get();
  // With the default prices, level 2 gives 20 + 10 * 2 = 40; without an upgrade item the level
  // counts as 0.
  return FruitPrice + FruitPriceStep * (upgrade ? upgrade->UpgradeLevel : 0);
}

void KitDemo::PayVisit() {
  if (ResourcesSystem* resources = ResourcesSystem::Instance.get()) {
    resources->AddResourceCount(kBanknotes, CashPerVisit);
  }
}

void KitDemo::SellFruit() {
  SpecialBackpack* backpack = FruitBackpack.get();
  ResourcesSystem* resources = ResourcesSystem::Instance.get();
  if (!backpack || !resources || backpack->ItemsCount() == 0) return;
  // Counted before the removal, because the payment below still needs the number: 3 fruits at 30
  // pay 90.
  const int sold = backpack->ItemsCount();
  backpack->RemoveItems(sold);
  resources->AddResourceCount(kBanknotes, sold * FruitValue());
}

void KitDemo::AddFruit(SpecialBackpack::ResourceType kind) {
  if (SpecialBackpack* backpack = FruitBackpack.get()) backpack->AddItems(1, kind);
}

// Sets fixed states instead of toggling, so a second call changes nothing.
void KitDemo::ShowGarden() {
  if (Entity* reveal = GardenReveal.get()) reveal->SetActive(true);
  if (Entity* pad = GardenPad.get()) pad->SetActive(false);
}

void RegisterKitDemoTypes(TypeRegistry& r) {
  r.Component<KitDemo>("KitDemo")
      .Field("CashPad", &KitDemo::CashPad)
      .Field("CashPerVisit", &KitDemo::CashPerVisit)
      .Field("BuyOrange", &KitDemo::BuyOrange)
      .Field("BuyApple", &KitDemo::BuyApple)
      .Field("FruitBackpack", &KitDemo::FruitBackpack)
      .Field("JuiceStand", &KitDemo::JuiceStand)
      .Field("FruitPrice", &KitDemo::FruitPrice)
      .Field("FruitPriceStep", &KitDemo::FruitPriceStep)
      .Field("PriceUpgrade", &KitDemo::PriceUpgrade)
      .Field("Garden", &KitDemo::Garden)
      .Field("GardenReveal", &KitDemo::GardenReveal)
      .Field("GardenPad", &KitDemo::GardenPad)
      .Field("CashBackpack", &KitDemo::CashBackpack)
      .Field("CashPerBundle", &KitDemo::CashPerBundle);
}

}  // namespace freshstand
