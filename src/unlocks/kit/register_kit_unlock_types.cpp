/*
 * Registers the kit's unlock components with the type registry, pairing a text name with each enum
 * value and each listed member. The names are plain strings, so renaming a member in C++ leaves
 * its registered name as it was unless that is changed too. Events and most run-time state are not
 * listed: listeners are attached in code, and Initialize or Start works out the rest.
 */
#include "unlocks/kit/register_kit_unlock_types.hpp"

#include "platform/maps/type_registry.hpp"
#include "unlocks/kit/backpacks.hpp"
#include "unlocks/kit/kit_items.hpp"
#include "unlocks/kit/placement.hpp"
#include "unlocks/kit/resources_system.hpp"
#include "unlocks/kit/trigger.hpp"

namespace freshstand {

void RegisterKitUnlockTypes(TypeRegistry& r) {
  using namespace Quenholt;
  using Resource = ResourcesSystem::ResourceType;
  // This is the payment enum of ResourcesSystem; SpecialBackpack has a nested type also called
  // ResourceType, which is registered below under another name.
  r.Enum<Resource>("ResourceType", {{"Banknotes", Resource::Banknotes},
                                    {"BanknotesForPreview", Resource::BanknotesForPreview}});
  r.Record<ResourcesSystem::ResourceSettings>("ResourceSettings")
      .Field("Type", &ResourcesSystem::ResourceSettings::Type)
      .Field("Counter", &ResourcesSystem::ResourceSettings::Counter);
  r.Component<ResourcesSystem>("ResourcesSystem")
      .Field("_resources", &ResourcesSystem::_resources)
      .Field("_testMode", &ResourcesSystem::_testMode)
      .Field("_testResourcesCounts", &ResourcesSystem::_testResourcesCounts);

  r.Component<Trigger>("Trigger")
      .Field("_useTagsLimit", &Trigger::_useTagsLimit)
      .Field("_allowedTags", &Trigger::_allowedTags);
  // The canvas group is a member of the base class UIElement, so its pointer names that class
  // while the others name Placement.
  r.Component<Placement>("Placement")
      .Field("_canvasGroup", &UIElement::_canvasGroup)
      .Field("_useDelay", &Placement::_useDelay)
      .Field("_delayTime", &Placement::_delayTime)
      .Field("_useProgressBar", &Placement::_useProgressBar)
      .Field("_progressBar", &Placement::_progressBar)
      .Field("_resetOnExit", &Placement::_resetOnExit);

  r.Component<BuyableItem>("BuyableItem")
      .Field("_buttonBuy", &BuyableItem::_buttonBuy)
      .Field("_price", &BuyableItem::_price)
      .Field("_paymentResource", &BuyableItem::_paymentResource);
  // IsUnlocked is left out on purpose of the flow: Initialize sets it from the save record, which
  // _isUnlockedByDefault only seeds. Items sharing an _id share one record.
  r.Component<UnlockableItem>("UnlockableItem")
      .Field("_usePlacement", &UnlockableItem::_usePlacement)
      .Field("_placement", &UnlockableItem::_placement)
      .Field("_hidePlacementAfterUnlock", &UnlockableItem::_hidePlacementAfterUnlock)
      .Field("_useButtonBuy", &UnlockableItem::_useButtonBuy)
      .Field("_buttonBuy", &UnlockableItem::_buttonBuy)
      .Field("_buttonTextAfterUnlock", &UnlockableItem::_buttonTextAfterUnlock)
      .Field("_usePriceText", &UnlockableItem::_usePriceText)
      .Field("_text", &UnlockableItem::_text)
      .Field("_priceTextAfterUnlock", &UnlockableItem::_priceTextAfterUnlock)
      .Field("_id", &UnlockableItem::_id)
      .Field("_isUnlockedByDefault", &UnlockableItem::_isUnlockedByDefault)
      .Field("_price", &UnlockableItem::_price)
      .Field("_paymentResource", &UnlockableItem::_paymentResource);
  using Increase = UpgradableItem::IncreaseType;
  // The choice decides how PriceAt reads _increaseValue: from a price of 100, a value of 2 gives
  // 200 under Multiply and 102 under Add.
  r.Enum<Increase>("IncreaseType", {{"Multiply", Increase::Multiply}, {"Add", Increase::Add}});
  // UpgradeLevel and _currentPrice are not fields here, so a new record starts at level 0. With
  // _increasePriceAfterUpgrade set, leaving the other two at their defaults, Multiply and 0, makes
  // the price 0 from level 1 on.
  r.Component<UpgradableItem>("UpgradableItem")
      .Field("_buttonBuy", &UpgradableItem::_buttonBuy)
      .Field("_usePriceText", &UpgradableItem::_usePriceText)
      .Field("_buttonTextAfterMaxUpgrade", &UpgradableItem::_buttonTextAfterMaxUpgrade)
      .Field("_useProgressBar", &UpgradableItem::_useProgressBar)
      .Field("_progressBar", &UpgradableItem::_progressBar)
      .Field("_id", &UpgradableItem::_id)
      .Field("_maxUpgradeLevel", &UpgradableItem::_maxUpgradeLevel)
      .Field("_price", &UpgradableItem::_price)
      .Field("_paymentResource", &UpgradableItem::_paymentResource)
      .Field("_increasePriceAfterUpgrade", &UpgradableItem::_increasePriceAfterUpgrade)
      .Field("_increaseType", &UpgradableItem::_increaseType)
      .Field("_increaseValue", &UpgradableItem::_increaseValue);

  // Only the default count is listed, because Start clears _spawnedItems and sets _itemsCount from
  // that default.
  r.Component<Backpack>("Backpack")
      .Field("_prefab", &Backpack::_prefab)
      .Field("_itemHeight", &Backpack::_itemHeight)
      .Field("_itemsOffset", &Backpack::_itemsOffset)
      .Field("_columns", &Backpack::_columns)
      .Field("_maxItemsPerColumn", &Backpack::_maxItemsPerColumn)
      .Field("_defaultItemsCount", &Backpack::_defaultItemsCount);
  using Kind = SpecialBackpack::ResourceType;
  // The prefix keeps this enum's name, and that of the record below, apart from the ones
  // registered for ResourcesSystem.
  r.Enum<Kind>("SpecialResourceType",
               {{"None", Kind::None}, {"Apple", Kind::Apple}, {"Orange", Kind::Orange}});
  r.Record<SpecialBackpack::ResourceSettings>("SpecialResourceSettings")
      .Field("Type", &SpecialBackpack::ResourceSettings::Type)
      .Field("Prefab", &SpecialBackpack::ResourceSettings::Prefab);
  // Unlike Backpack, the current count is a field: Start shows _itemsCount directly, clamped to
  // the number of spawn points, with models of the kind in ShowedItemsType.
  r.Component<SpecialBackpack>("SpecialBackpack")
      .Field("_resources", &SpecialBackpack::_resources)
      .Field("_spawnPoints", &SpecialBackpack::_spawnPoints)
      .Field("ShowedItemsType", &SpecialBackpack::ShowedItemsType)
      .Field("_itemsCount", &SpecialBackpack::_itemsCount);
}

}  // namespace freshstand
