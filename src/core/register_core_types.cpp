/*
 * Declares the core enumerations, records and components to a type registry, so that map files can
 * set them by name. RegisterCoreTypes passes the registry through four helpers, going from simple
 * values to the types built from them. Most types are described field by field, but ObjectTemplate
 * and AnimationCurve go through adapters, which build them from another type that the registry
 * reads instead. The code keeps no state of its own; the text keys are the contract with the map
 * data and have to change together with it.
 */
#include "core/register_core_types.hpp"

#include "core/animation_curve.hpp"
#include "core/coins_manager.hpp"
#include "core/helper_enums.hpp"
#include "core/helper_records.hpp"
#include "core/lerp_manager.hpp"
#include "core/object_template.hpp"
#include "core/package_item.hpp"
#include "core/pickup_items.hpp"
#include "core/profilers.hpp"
#include "core/stack_data.hpp"
#include "platform/maps/template_ref.hpp"
#include "platform/maps/type_registry.hpp"

namespace freshstand {
namespace {

using namespace Helper;

// EnumEntries is picked by the type of its argument, so E{} serves only to select the entries for
// E and its zero value does not matter. An enumeration without matching entries fails to compile
// here instead of going missing at run time.
template <class E>
void RegisterEnum(TypeRegistry& r, std::string name) {
  r.EnumFrom<E>(std::move(name), EnumEntries(E{}));
}

void RegisterEnums(TypeRegistry& r) {
  RegisterEnum<ItemType>(r, "ItemType");
  RegisterEnum<FruitType>(r, "FruitType");
  RegisterEnum<AreaType>(r, "AreaType");
  RegisterEnum<CustomerType>(r, "CustomerType");
  RegisterEnum<VehicleType>(r, "VehicleType");
  RegisterEnum<CurrentStep>(r, "CurrentStep");
  RegisterEnum<AIState>(r, "AIState");
  RegisterEnum<CarAIState>(r, "CarAIState");
  RegisterEnum<WorldSpace>(r, "WorldSpace");
  RegisterEnum<WorkerState>(r, "WorkerState");
  RegisterEnum<CurrencyTypes>(r, "CurrencyTypes");
  RegisterEnum<AdsTypes>(r, "AdsTypes");
}

// Map files name a template; the game instantiates it through ObjectTemplate.
void RegisterAdapters(TypeRegistry& r) {
  // The adapter turns the reference read from the map into the game's own template type, which
  // keeps ObjectTemplate free of any dependency on the map loader.
  r.Adapt<ObjectTemplate, TemplateRef>([](const TemplateRef& ref) {
    ObjectTemplate t;
    t.name = ref.name();
    // For an unset reference the function stays empty, so the ObjectTemplate tests false and its
    // Instantiate returns nullptr. The name is copied in either case.
    if (ref)
      t.instantiate = [ref](World& world, Entity* parent) -> Entity& {
        // The reference is captured by value because the adapter's parameter is gone by the time a
        // template is instantiated. Note the order of arguments: the callback receives the world
        // first, while this function takes the parent before the world.
        return Instantiate(ref, parent, world);
      };
    return t;
  });
  r.Record<CurveKey>("CurveKey")
      .Field("time", &CurveKey::time)
      .Field("value", &CurveKey::value)
      .Field("inTangent", &CurveKey::inTangent)
      .Field("outTangent", &CurveKey::outTangent);
  // A curve is written in the map as a plain list of CurveKey records, and the whole list goes to
  // the AnimationCurve constructor at once.
  r.Adapt<AnimationCurve, std::vector<CurveKey>>(
      [](const std::vector<CurveKey>& keys) { return AnimationCurve(keys); });
}

void RegisterRecords(TypeRegistry& r) {
  // The key CurrencyTypes names a member here, although the enumeration registered above has the
  // same name; the two registrations are separate.
  r.Record<Currency>("Currency")
      .Field("CurrencyTypes", &Currency::CurrencyTypes)
      .Field("CurrencyAmount", &Currency::CurrencyAmount);
  r.Record<Upgrade>("Upgrade")
      .Field("UpgradePrice", &Upgrade::UpgradePrice)
      .Field("UpgradeValue", &Upgrade::UpgradeValue);
  r.Record<UpgradeInfo>("UpgradeInfo")
      .Field("CurrentLevelUpgrade", &UpgradeInfo::CurrentLevelUpgrade)
      .Field("MaxLevelUpgrade", &UpgradeInfo::MaxLevelUpgrade)
      .Field("UpgradeElement", &UpgradeInfo::UpgradeElement);
  // Keys repeat the spelling of their members exactly, here and in MachineData below. A map has to
  // use the same spelling, so a key cannot be tidied up on its own.
  r.Record<ItemData>("ItemData").Field("Type", &ItemData::Type).Field("TypePrefsb", &ItemData::TypePrefsb);
  r.Record<MachineUpgrade>("MachineUpgrade")
      .Field("UpgradeTime", &MachineUpgrade::UpgradeTime)
      .Field("UpgradeValue", &MachineUpgrade::UpgradeValue)
      .Field("Price", &MachineUpgrade::Price);
  r.Record<MachineData>("MachineData")
      .Field("MaxItemProduced", &MachineData::MaxItemProduced)
      .Field("CurrentItemProcduced", &MachineData::CurrentItemProcduced)
      .Field("CurrentUpgradeLevel", &MachineData::CurrentUpgradeLevel)
      .Field("MaxUpgradeLevel", &MachineData::MaxUpgradeLevel)
      .Field("MachineUpgrades", &MachineData::MachineUpgrades);
  r.Record<Chairs>("Chairs")
      .Field("Chair", &Chairs::Chair)
      .Field("isEmpty", &Chairs::isEmpty)
      .Field("RotationAtY", &Chairs::RotationAtY)
      .Field("DefaultAtY", &Chairs::DefaultAtY);
  r.Record<GameFlow>("GameFlow")
      .Field("Object", &GameFlow::Object)
      .Field("isMessageShow", &GameFlow::isMessageShow)
      .Field("Description", &GameFlow::Description)
      .Field("isCameraFocus", &GameFlow::isCameraFocus)
      .Field("OffsetAtX", &GameFlow::OffsetAtX)
      .Field("OffsetAtZ", &GameFlow::OffsetAtZ)
      .Field("TimeDelayToStart", &GameFlow::TimeDelayToStart)
      .Field("isSkip", &GameFlow::isSkip)
      .Field("isArrow", &GameFlow::isArrow)
      .Field("NumberOfStepToMoveForward", &GameFlow::NumberOfStepToMoveForward);
  r.Record<CoupleWayPoint>("CoupleWayPoint")
      .Field("Point", &CoupleWayPoint::Point)
      .Field("timeToTravel", &CoupleWayPoint::timeToTravel)
      .Field("timeToRotate", &CoupleWayPoint::timeToRotate);
  r.Record<MapPanelData>("MapPanelData")
      .Field("MapName", &MapPanelData::MapName)
      .Field("MapIconImage", &MapPanelData::MapIconImage)
      .Field("MapButton", &MapPanelData::MapButton);
  r.Record<CurrencyProfiler>("CurrencyProfiler").Field("CurrencyHandler", &CurrencyProfiler::CurrencyHandler);
  // Its four upgradable properties are UpgradeInfo records, so a map nests the fields declared for
  // UpgradeInfo above under each of these keys.
  r.Record<PlayerProfiler>("PlayerProfiler")
      .Field("PlayerName", &PlayerProfiler::PlayerName)
      .Field("PlayerMoveSpeed", &PlayerProfiler::PlayerMoveSpeed)
      .Field("PlayerRotationSpeed", &PlayerProfiler::PlayerRotationSpeed)
      .Field("PlayerCapacity", &PlayerProfiler::PlayerCapacity)
      .Field("PlayerProfit", &PlayerProfiler::PlayerProfit);
  r.Record<StackData>("StackData")
      .Field("parent", &StackData::parent)
      .Field("count", &StackData::count)
      .Field("filled", &StackData::filled)
      .Field("empty", &StackData::empty)
      .Field("distanceX", &StackData::distanceX)
      .Field("distanceY", &StackData::distanceY)
      .Field("distanceZ", &StackData::distanceZ)
      .Field("offsetY", &StackData::offsetY)
      .Field("offsetZ", &StackData::offsetZ)
      .Field("offSetYForGarbage", &StackData::offSetYForGarbage)
      .Field("offSetYForPackageItem", &StackData::offSetYForPackageItem)
      .Field("offSetYForFruit", &StackData::offSetYForFruit)
      .Field("offSetYForFruitCrate", &StackData::offSetYForFruitCrate)
      .Field("totalCoins", &StackData::totalCoins)
      .Field("CostPerItem", &StackData::CostPerItem)
      .Field("CustomPlace", &StackData::CustomPlace);
}

void RegisterComponents(TypeRegistry& r) {
  r.Component<LerpManager>("LerpManager")
      .Field("Enable_WaterThrow", &LerpManager::Enable_WaterThrow)
      .Field("StartPoint", &LerpManager::StartPoint)
      .Field("EndPoint", &LerpManager::EndPoint)
      .Field("Resolution", &LerpManager::Resolution)
      .Field("HorizontalCurve", &LerpManager::HorizontalCurve)
      .Field("radius", &LerpManager::radius)
      .Field("FoloSpeed", &LerpManager::FoloSpeed)
      .Field("DumGame", &LerpManager::DumGame)
      .Field("Target", &LerpManager::Target)
      .Field("FlowPoint", &LerpManager::FlowPoint)
      .Field("RunTimeFollowSpeed", &LerpManager::RunTimeFollowSpeed)
      .Field("Character", &LerpManager::Character);
  // Both fields hold a Helper::ItemType, the one called FruitType included. Its values therefore
  // come from the ItemType enumeration and not from the separately registered FruitType one. An
  // item whose FruitType is left at the default, Money, is not a strawberry item to IsStrawberry.
  r.Component<PickupItems>("PickupItems")
      .Field("ItemType", &PickupItems::ItemType)
      .Field("FruitType", &PickupItems::FruitType);
  r.Component<PackageItem>("PackageItem")
      .Field("items", &PackageItem::items)
      .Field("isComplete", &PackageItem::isComplete);
  r.Component<_CoinsManager>("_CoinsManager")
      .Field("animatedCoinTemplate", &_CoinsManager::animatedCoinTemplate)
      .Field("target", &_CoinsManager::target)
      .Field("canvasRect", &_CoinsManager::canvasRect)
      .Field("mainCam", &_CoinsManager::mainCam)
      .Field("maxCoins", &_CoinsManager::maxCoins)
      .Field("minAnimDuration", &_CoinsManager::minAnimDuration)
      .Field("maxAnimDuration", &_CoinsManager::maxAnimDuration)
      .Field("easeType", &_CoinsManager::easeType)
      .Field("spread", &_CoinsManager::spread);
}

}  // namespace

// The order puts building blocks before their users: ItemType, for example, is declared before
// PickupItems, and Currency before CurrencyProfiler. Keep it when adding types.
void RegisterCoreTypes(TypeRegistry& registry) {
  RegisterEnums(registry);
  RegisterAdapters(registry);
  RegisterRecords(registry);
  RegisterComponents(registry);
}

}  // namespace freshstand
