/*
 * Tells the type registry which components and enums of the unlock area exist, under which text
 * names, and which members can be set by name. Each component call opens an entry, and the chained
 * field calls pair a string with a member pointer, so the compiler checks the member but not the
 * string. Only settings are listed; state that a component works out while running stays off the
 * list. The last step extends InstanceManager, a type registered elsewhere, so it takes effect
 * only when that registration has already run on the same registry.
 */
#include "unlocks/register_unlock_types.hpp"

#include "core/map/instance_manager.hpp"
#include "platform/maps/type_registry.hpp"
#include "unlocks/area_unlock.hpp"
#include "unlocks/boost_hud.hpp"
#include "unlocks/door_manager.hpp"
#include "unlocks/hire_cashier.hpp"
#include "unlocks/machine_upgrade.hpp"
#include "unlocks/player_coin_effect.hpp"
#include "unlocks/player_iap.hpp"
#include "unlocks/player_upgrade_manager.hpp"
#include "unlocks/upgrade_node.hpp"

namespace freshstand {

// Works on the registry passed in and keeps nothing itself. The strings are the outside names of
// the types and members: renaming a C++ member is harmless as long as its string stays, while
// changing a string cuts off data that uses the old one.
void RegisterUnlockTypes(TypeRegistry& r) {
  r.Component<MachineUpgrade>("MachineUpgrade")
      .Field("PriceText", &MachineUpgrade::PriceText)
      .Field("BackgroundForFiller", &MachineUpgrade::BackgroundForFiller)
      .Field("machine", &MachineUpgrade::machine);
  // The spelling of UnLockedObject and LooakAtCharacter matches the members in Area. Correcting
  // only the string here would rename the field for the data without any compile error.
  r.Component<Area>("Area")
      .Field("Type", &Area::Type)
      .Field("Price", &Area::Price)
      .Field("UnLockedObject", &Area::UnLockedObject)
      .Field("GuideTo", &Area::GuideTo)
      .Field("AreaObject", &Area::AreaObject)
      .Field("PriceText", &Area::PriceText)
      .Field("AreaAnimationPosition", &Area::AreaAnimationPosition)
      .Field("BackgroundForFiller", &Area::BackgroundForFiller)
      .Field("LooakAtCharacter", &Area::LooakAtCharacter)
      .Field("TimeToDeductCash", &Area::TimeToDeductCash)
      .Field("OrthoZoomCamera", &Area::OrthoZoomCamera);
  // Gives the enumerators text names. A new CashierType value needs its own pair here before it
  // can be chosen by name.
  r.Enum<CashierType>("CashierType", {{"CustomerCounter", CashierType::CustomerCounter},
                                      {"DriveThruCounter", CashierType::DriveThruCounter}});
  r.Component<SI_HireCashier>("SI_HireCashier")
      .Field("Type", &SI_HireCashier::Type)
      .Field("CashierPrice", &SI_HireCashier::CashierPrice)
      .Field("AreaObject", &SI_HireCashier::AreaObject)
      .Field("PriceText", &SI_HireCashier::PriceText)
      .Field("TimeToMakeGameFlow", &SI_HireCashier::TimeToMakeGameFlow)
      .Field("UpgradeNodeArea", &SI_HireCashier::UpgradeNodeArea)
      .Field("BackgroundForFiller", &SI_HireCashier::BackgroundForFiller);
  r.Component<DoorManager>("DoorManager").Field("DoorAnimator", &DoorManager::DoorAnimator);
  r.Component<PlayerCoinEffect>("PlayerCoinEffect")
      .Field("CoinPrefab", &PlayerCoinEffect::CoinPrefab)
      .Field("WantCoinPool", &PlayerCoinEffect::WantCoinPool)
      .Field("DropToPoint", &PlayerCoinEffect::DropToPoint)
      .Field("CollectFromPoint", &PlayerCoinEffect::CollectFromPoint)
      .Field("InitPoint", &PlayerCoinEffect::InitPoint);

  using NodeType = UpgradeNode::NodeType;
  // NodeType is nested in UpgradeNode, hence the alias above. It is registered ahead of the
  // component whose Node field has this type.
  r.Enum<NodeType>("NodeType", {{"SaleCounter", NodeType::SaleCounter},
                                {"DriveThruCounter", NodeType::DriveThruCounter},
                                {"PackageTableCounter", NodeType::PackageTableCounter}});
  // Price, CurrentUpgrade, isFullUpgraded, time and AfterCashDeduction are left out because the
  // pad computes them from stored progress and these settings. The lists must fit MaxUpgrade: with
  // 3 levels, Prices needs 3 entries (levels 0 to 2) and TimeToPerformTask 4 (levels 0 to 3). With
  // only 2 prices the pad would warn and hide once level 2 is reached.
  r.Component<UpgradeNode>("UpgradeNode")
      .Field("PriceText", &UpgradeNode::PriceText)
      .Field("Node", &UpgradeNode::Node)
      .Field("Prices", &UpgradeNode::Prices)
      .Field("BackgroundForFiller", &UpgradeNode::BackgroundForFiller)
      .Field("TimeToDeductCash", &UpgradeNode::TimeToDeductCash)
      .Field("MaxUpgrade", &UpgradeNode::MaxUpgrade)
      .Field("TimeToPerformTask", &UpgradeNode::TimeToPerformTask)
      .Field("UpgradeEffects", &UpgradeNode::UpgradeEffects)
      .Field("OpensWith", &UpgradeNode::OpensWith);
  r.Component<PlayerUpgradeManager>("PlayerUpgradeManager").Field("Manager", &PlayerUpgradeManager::Manager);
  // Has no fields to set; the entry only makes the type known by name.
  r.Component<PlayerUpgradeCabin>("PlayerUpgradeCabin");
  r.Component<AdsType>("AdsType").Field("Type", &AdsType::Type);
  // The string playerManger repeats the member's spelling and has to stay as it is for data that
  // uses it. The timer widgets come in two parallel sets, one ending in Wheels and one in
  // Capacity, so a widget added to one set usually needs its twin.
  r.Component<PlayerIAP>("PlayerIAP")
      .Field("IAPRider", &PlayerIAP::IAPRider)
      .Field("MaxTimeForIAPRider", &PlayerIAP::MaxTimeForIAPRider)
      .Field("IAPMovingItem", &PlayerIAP::IAPMovingItem)
      .Field("MaxTimeForMovingItem", &PlayerIAP::MaxTimeForMovingItem)
      .Field("IAPGlovesItem", &PlayerIAP::IAPGlovesItem)
      .Field("MaxTimeForGloves", &PlayerIAP::MaxTimeForGloves)
      .Field("playerManger", &PlayerIAP::playerManger)
      .Field("hud", &PlayerIAP::hud)
      .Field("IAPObjects", &PlayerIAP::IAPObjects)
      .Field("IAPWheelsObjects", &PlayerIAP::IAPWheelsObjects)
      .Field("TimerPanelWheels", &PlayerIAP::TimerPanelWheels)
      .Field("TimerTextWheels", &PlayerIAP::TimerTextWheels)
      .Field("RewardedImageWheels", &PlayerIAP::RewardedImageWheels)
      .Field("TimerCircleWheels", &PlayerIAP::TimerCircleWheels)
      .Field("TimerPanelCapacity", &PlayerIAP::TimerPanelCapacity)
      .Field("TimerTextCapacity", &PlayerIAP::TimerTextCapacity)
      .Field("RewardedImageCapacity", &PlayerIAP::RewardedImageCapacity)
      .Field("TimerCircleCapacity", &PlayerIAP::TimerCircleCapacity)
      .Field("RewardSprite", &PlayerIAP::RewardSprite);
  r.Component<BoostHud>("BoostHud")
      .Field("playerIAP", &BoostHud::playerIAP)
      .Field("IAPMoneyPanel", &BoostHud::IAPMoneyPanel)
      .Field("IAPRiderPanel", &BoostHud::IAPRiderPanel)
      .Field("IAPMovingItemPanel", &BoostHud::IAPMovingItemPanel)
      .Field("GlovesItemPanel", &BoostHud::GlovesItemPanel)
      .Field("FreeMovingItemPanel", &BoostHud::FreeMovingItemPanel)
      .Field("FreeMovingItemButton", &BoostHud::FreeMovingItemButton)
      .Field("FreeMovingItemCloseButton", &BoostHud::FreeMovingItemCloseButton)
      .Field("WatchButtons", &BoostHud::WatchButtons)
      .Field("PlayerSpeedIAPRider", &BoostHud::PlayerSpeedIAPRider)
      .Field("PlayerSpeedIAPWheelie", &BoostHud::PlayerSpeedIAPWheelie)
      .Field("PlayerCapacity", &BoostHud::PlayerCapacity);
  // Without this check the call would try to extend a type the registry does not know. When
  // InstanceManager is absent the field is skipped without a message, so a registration that comes
  // later does not gain playerUpgradeManager.
  if (r.IsRegistered<InstanceManager>()) {
    // Adds to the existing entry instead of opening a second one for the same type.
    r.MoreFields<InstanceManager>().Field("playerUpgradeManager", &InstanceManager::playerUpgradeManager);
  }
}

}  // namespace freshstand
