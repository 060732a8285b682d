/*
 * Gives the game's item kinds, customers, workers, currencies and other categories typed values,
 * and lets them be turned to and from text. Each enumeration has a constexpr table pairing names
 * with values and an EnumEntries overload that returns this table. EnumName and EnumFromName reach
 * the table through the overload, which the enumeration's type selects. A new enumerator therefore
 * needs a table row and a larger array size, and a new enumeration needs its own table and
 * overload in this namespace.
 */
#pragma once
// The shared enumerations of the game. Their numbers are fixed: several are
// stored in the progress store or compared by number, so never renumber them.

#include <array>
#include <span>

#include "core/enum_entry.hpp"

namespace freshstand::Helper {

// Item kinds. Item..ItemPackage7 are the product kinds; Total ends them and is
// never an item's kind. Orange and Strawberry name a fruit-based item's flavour.
enum class ItemType : int {
  // Zero is also the fallback: ItemData starts as Money, and ItemLedger counts a kind outside its
  // range in this row.
  Money = 0,
  Item = 1,
  ItemPackage = 2,
  EmptyCup = 3,
  // From here each product N has the number 2N and its package 2N + 1, so Item5 is 10 and
  // ItemPackage5 is 11. The first pair, 1 and 2, does not fit, because EmptyCup takes 3.
  Item2 = 4,
  ItemPackage2 = 5,
  Item3 = 6,
  ItemPackage3 = 7,
  Item4 = 8,
  ItemPackage4 = 9,
  Item5 = 10,
  ItemPackage5 = 11,
  Item6 = 12,
  ItemPackage6 = 13,
  Item7 = 14,
  ItemPackage7 = 15,
  Garbage = 16,
  GarbagePickup = 17,
  // Not the count of all kinds: Fruit to Strawberry follow it with 19 to 22, so an array sized by
  // Total has no room for them.
  Total = 18,
  Fruit = 19,
  FruitCrate = 20,
  Orange = 21,
  // ItemLedger sizes its tallies as this value plus one, 23 rows. A kind numbered above 22 would
  // be counted as Money until that size follows.
  Strawberry = 22,
};

// The numbers differ from the flavours of the same name in ItemType, which are 21 and 22. A plain
// cast of Orange to ItemType gives 0, which is Money, so convert by case or add 21.
enum class FruitType : int { Orange = 0, Strawberry = 1 };

enum class AreaType : int {
  DinningTable = 0,
  Machine = 1,
  Counter = 2,
  MainDoor = 3,
  HR = 4,
  PlayerUpgradeRoom = 5,
  DriveThruCounter = 6,
  SpecialDinningTable = 7,
};

// Zero is Normal, so a value-initialised customer type is an ordinary customer.
enum class CustomerType : int { Normal = 0, Vip = 1, DeliveryBoy = 2, Couple = 3 };

enum class VehicleType : int { Car = 0, Drone = 1 };

// A customer's stage.
enum class CurrentStep : int { OnEnter = 0, OnCounter = 1, OnTable = 2, OnExit = 3 };

enum class AIState : int { Idle = 0, Walking = 1, Eating = 2, Running = 3 };

// Separate from AIState, where Running is 3 and not 1; the numbers of the two must not be mixed.
enum class CarAIState : int { Stop = 0, Running = 1 };

// Whether a placement point is local to a stack's anchor or a world coordinate.
enum class WorldSpace : int { Local = 0, Global = 1 };

// A worker's assignment.
enum class WorkerState : int {
  // Zero means unassigned, so a value-initialised state is a worker with no post.
  Free = 0,
  OnSaleCounter = 1,
  OnPackageCounter = 2,
  OnPackagePickupCounter = 3,
  OnTable = 4,
  OnField = 5,
};

// Cash is the default of a Currency record and the one type that GlobalEvents also enters in the
// credit ledger when a source is given. Diamonds and Coins with a source raise the addition event
// alone.
enum class CurrencyTypes : int { Cash = 0, Diamonds = 1, Coins = 2 };

// The purpose of a rewarded ad; IAPRider, IAPMovingObject and IAPPlayerCapacity are the boost pads.
enum class AdsTypes : int {
  Money = 0,
  IAPRider = 1,
  IAPMovingObject = 2,
  HireWorker = 3,
  WorkerCapacity = 4,
  WorkerMoveSpeed = 5,
  PlayerCapacity = 6,
  PlayerMoveSpeed = 7,
  PlayerProfit = 8,
  // Numbered apart from the other two boost pads, 1 and 2, so a range test on those two would miss
  // it.
  IAPPlayerCapacity = 9,
  OfflineReward2X = 10,
};

// ---------------------------------------------------------------- name tables

inline constexpr std::array<EnumEntry<ItemType>, 23> kItemTypeNames{{
    {"Money", ItemType::Money},
    {"Item", ItemType::Item},
    {"ItemPackage", ItemType::ItemPackage},
    {"EmptyCup", ItemType::EmptyCup},
    {"Item2", ItemType::Item2},
    {"ItemPackage2", ItemType::ItemPackage2},
    {"Item3", ItemType::Item3},
    {"ItemPackage3", ItemType::ItemPackage3},
    {"Item4", ItemType::Item4},
    {"ItemPackage4", ItemType::ItemPackage4},
    {"Item5", ItemType::Item5},
    {"ItemPackage5", ItemType::ItemPackage5},
    {"Item6", ItemType::Item6},
    {"ItemPackage6", ItemType::ItemPackage6},
    {"Item7", ItemType::Item7},
    {"ItemPackage7", ItemType::ItemPackage7},
    {"Garbage", ItemType::Garbage},
    {"GarbagePickup", ItemType::GarbagePickup},
    {"Total", ItemType::Total},
    {"Fruit", ItemType::Fruit},
    {"FruitCrate", ItemType::FruitCrate},
    {"Orange", ItemType::Orange},
    {"Strawberry", ItemType::Strawberry},
}};

// "Orange" and "Strawberry" also stand in kItemTypeNames. The enumeration asked for decides the
// result: "Orange" is 0 as a FruitType and 21 as an ItemType.
inline constexpr std::array<EnumEntry<FruitType>, 2> kFruitTypeNames{{
    {"Orange", FruitType::Orange},
    {"Strawberry", FruitType::Strawberry},
}};

// The texts are literals separate from the enumerators, so renaming an enumerator leaves its text
// as it was. Keep the spelling of a text that stored or authored data may already use.
inline constexpr std::array<EnumEntry<AreaType>, 8> kAreaTypeNames{{
    {"DinningTable", AreaType::DinningTable},
    {"Machine", AreaType::Machine},
    {"Counter", AreaType::Counter},
    {"MainDoor", AreaType::MainDoor},
    {"HR", AreaType::HR},
    {"PlayerUpgradeRoom", AreaType::PlayerUpgradeRoom},
    {"DriveThruCounter", AreaType::DriveThruCounter},
    {"SpecialDinningTable", AreaType::SpecialDinningTable},
}};

inline constexpr std::array<EnumEntry<CustomerType>, 4> kCustomerTypeNames{{
    {"Normal", CustomerType::Normal},
    {"Vip", CustomerType::Vip},
    {"DeliveryBoy", CustomerType::DeliveryBoy},
    {"Couple", CustomerType::Couple},
}};

inline constexpr std::array<EnumEntry<VehicleType>, 2> kVehicleTypeNames{{
    {"Car", VehicleType::Car},
    {"Drone", VehicleType::Drone},
}};

// Rows follow the numeric order, so here the row index equals the value. Keep it so when adding a
// stage.
inline constexpr std::array<EnumEntry<CurrentStep>, 4> kCurrentStepNames{{
    {"OnEnter", CurrentStep::OnEnter},
    {"OnCounter", CurrentStep::OnCounter},
    {"OnTable", CurrentStep::OnTable},
    {"OnExit", CurrentStep::OnExit},
}};

inline constexpr std::array<EnumEntry<AIState>, 4> kAIStateNames{{
    {"Idle", AIState::Idle},
    {"Walking", AIState::Walking},
    {"Eating", AIState::Eating},
    {"Running", AIState::Running},
}};

inline constexpr std::array<EnumEntry<CarAIState>, 2> kCarAIStateNames{{
    {"Stop", CarAIState::Stop},
    {"Running", CarAIState::Running},
}};

inline constexpr std::array<EnumEntry<WorldSpace>, 2> kWorldSpaceNames{{
    {"Local", WorldSpace::Local},
    {"Global", WorldSpace::Global},
}};

// The array size is written by hand. A row too many fails to compile, but a row too few compiles
// and leaves a default entry at the end.
inline constexpr std::array<EnumEntry<WorkerState>, 6> kWorkerStateNames{{
    {"Free", WorkerState::Free},
    {"OnSaleCounter", WorkerState::OnSaleCounter},
    {"OnPackageCounter", WorkerState::OnPackageCounter},
    {"OnPackagePickupCounter", WorkerState::OnPackagePickupCounter},
    {"OnTable", WorkerState::OnTable},
    {"OnField", WorkerState::OnField},
}};

inline constexpr std::array<EnumEntry<CurrencyTypes>, 3> kCurrencyTypesNames{{
    {"Cash", CurrencyTypes::Cash},
    {"Diamonds", CurrencyTypes::Diamonds},
    {"Coins", CurrencyTypes::Coins},
}};

inline constexpr std::array<EnumEntry<AdsTypes>, 11> kAdsTypesNames{{
    {"Money", AdsTypes::Money},
    {"IAPRider", AdsTypes::IAPRider},
    {"IAPMovingObject", AdsTypes::IAPMovingObject},
    {"HireWorker", AdsTypes::HireWorker},
    {"WorkerCapacity", AdsTypes::WorkerCapacity},
    {"WorkerMoveSpeed", AdsTypes::WorkerMoveSpeed},
    {"PlayerCapacity", AdsTypes::PlayerCapacity},
    {"PlayerMoveSpeed", AdsTypes::PlayerMoveSpeed},
    {"PlayerProfit", AdsTypes::PlayerProfit},
    {"IAPPlayerCapacity", AdsTypes::IAPPlayerCapacity},
    {"OfflineReward2X", AdsTypes::OfflineReward2X},
}};

// Found by argument-dependent lookup from EnumName / EnumFromName.
constexpr std::span<const EnumEntry<ItemType>> EnumEntries(ItemType) { return kItemTypeNames; }
// The parameter has no name because only its type matters: it picks the overload, and its value is
// ignored. The returned span stays valid for the whole program, since it views an inline constexpr
// array.
constexpr std::span<const EnumEntry<FruitType>> EnumEntries(FruitType) { return kFruitTypeNames; }
constexpr std::span<const EnumEntry<AreaType>> EnumEntries(AreaType) { return kAreaTypeNames; }
constexpr std::span<const EnumEntry<CustomerType>> EnumEntries(CustomerType) { return kCustomerTypeNames; }
constexpr std::span<const EnumEntry<VehicleType>> EnumEntries(VehicleType) { return kVehicleTypeNames; }
constexpr std::span<const EnumEntry<CurrentStep>> EnumEntries(CurrentStep) { return kCurrentStepNames; }
constexpr std::span<const EnumEntry<AIState>> EnumEntries(AIState) { return kAIStateNames; }
constexpr std::span<const EnumEntry<CarAIState>> EnumEntries(CarAIState) { return kCarAIStateNames; }
constexpr std::span<const EnumEntry<WorldSpace>> EnumEntries(WorldSpace) { return kWorldSpaceNames; }
constexpr std::span<const EnumEntry<WorkerState>> EnumEntries(WorkerState) { return kWorkerStateNames; }
constexpr std::span<const EnumEntry<CurrencyTypes>> EnumEntries(CurrencyTypes) { return kCurrencyTypesNames; }
constexpr std::span<const EnumEntry<AdsTypes>> EnumEntries(AdsTypes) { return kAdsTypesNames; }

}  // namespace freshstand::Helper
