#pragma once
// The key texts of the progress store, letter for letter. They are a contract
// with every save on every device: never change one. How each is composed
// (alone, + map name, + entity name + map name, ...) is in GlobalData.

#include <string_view>

namespace freshstand::GlobalDataKeys {

// Shared by all maps.
inline constexpr std::string_view kCash = "Cash";
inline constexpr std::string_view kCoins = "Coins";
inline constexpr std::string_view kDiamond = "Diamond";
inline constexpr std::string_view kSound = "Sound";
inline constexpr std::string_view kMusic = "Music";
inline constexpr std::string_view kVibration = "Vibration";
inline constexpr std::string_view kOrangeMapTheme = "OrangeMapTheme";
inline constexpr std::string_view kLastMapPlay = "_LastMapPlay";
inline constexpr std::string_view kIsStackHasStrawberry = "isStackHasStrawberry";
inline constexpr std::string_view kWorkerTutorial = "workerTutorial";

// + map name.
inline constexpr std::string_view kFirstRun = "FirstRun";  // also the reserved fixed key
inline constexpr std::string_view kPlayerX = "PlayerX";
inline constexpr std::string_view kPlayerY = "PlayerY";
inline constexpr std::string_view kPlayerZ = "PlayerZ";
inline constexpr std::string_view kPlayerSpeed = "PlayerSpeed";
inline constexpr std::string_view kPlayerCapacity = "PlayerCapacity";
inline constexpr std::string_view kWorkerSpeed = "WorkerSpeed";
inline constexpr std::string_view kWorkerCapacity = "WorkerCapacity";
inline constexpr std::string_view kWorkersUnlocked = "__WorkersUnlocked";
inline constexpr std::string_view kCashierAtCustomerCounter = "CashierAtCustomerCounter";
inline constexpr std::string_view kCashierAtDriveThruCounter = "CashierAtDriveThruCounter";
inline constexpr std::string_view kDoorCoinsCollect = "DoorCoinsCollect";
inline constexpr std::string_view kProgressFiller = "progressFiller";

// + a map name the caller passes.
inline constexpr std::string_view kDoorCoins = "DoorCoins";
inline constexpr std::string_view kCurrentStepNumber = "currentStepNumber";

// + entity name + map name.
inline constexpr std::string_view kArea = "Area";  // also the reserved fixed key
inline constexpr std::string_view kAreaPrice = "AreaPrice";
inline constexpr std::string_view kAreaFirstVisit = "AreaFirstVist";
inline constexpr std::string_view kMoneyData = "MoneyData";
inline constexpr std::string_view kMachineData = "MachineData";
inline constexpr std::string_view kMachineUpgrade = "currentMachineUpgradeLevel";
inline constexpr std::string_view kTreeData = "TreeData";
inline constexpr std::string_view kUpgradeNodes = "UpgradeNodes";  // also the reserved fixed key
inline constexpr std::string_view kUpgradeNodesTime = "UpgradeNodesTime";
// + entity name + counter id + map name.
inline constexpr std::string_view kCounterData = "CounterData";
// + worker entity name, no map name.
inline constexpr std::string_view kWorkerX = "WorkerX";
inline constexpr std::string_view kWorkerY = "WorkerY";
inline constexpr std::string_view kWorkerZ = "WorkerZ";
// A second declaration of the machine level key that no accessor uses.
inline constexpr std::string_view kCurrentMachineUpgradeLevel = "currentMachineUpgradeLevel";

// Tutorial flags, + map name.
inline constexpr std::string_view kCollectItemTutorial = "CollectItemTutorial";
inline constexpr std::string_view kCollectItemTutorialForDriveThru = "CollectItemTutorialForDriveThru";
inline constexpr std::string_view kHarvestOrangeTutorial = "_HarvestOrangeTutorial";
inline constexpr std::string_view kHarvestOrangeDoneTutorial = "HarvestOrangeDoneTutorial";
inline constexpr std::string_view kFruitCrateCollectTutorial = "FruitCrateCollectTutorial";
inline constexpr std::string_view kFruitCrateDropTutorial = "_FruitCrateDropTutorial";
inline constexpr std::string_view kFruitWashingTutorial = "FruitWahingTutorial";
inline constexpr std::string_view kDropItemTutorial = "DropItemTutorial";
inline constexpr std::string_view kDropItemTutorialForPackageTable = "DropItemTutorialForPackageTable";
inline constexpr std::string_view kDoneItemTutorialForPackageTable = "DroneItemTutorialForPackageTable";
inline constexpr std::string_view kCollectPackageItemTutorial = "CollectPackageItemTutorial";
inline constexpr std::string_view kDropPackageItemTutorialForDriveThru =
    "DropPackageItemTutorialForDriveThru";
inline constexpr std::string_view kSaleItemTutorial = "SaleItemTutorial";
inline constexpr std::string_view kCollectGarbageTutorial = "CollectGarbageTutorial";
inline constexpr std::string_view kTrashGarbageTutorial = "TrashGarbageTutorial";
inline constexpr std::string_view kHRTutorial = "HRTutorial";
inline constexpr std::string_view kPlayerUpgradTutorial = "PlayerUpgradTutorial";

// Reserved, + map name; no game operation reads or writes them.
inline constexpr std::string_view kUpgradeSaleCounter = "UpgradeSaleCounter";
inline constexpr std::string_view kUpgradeSaleCounterTime = "UpgradeSaleCounterTime";
inline constexpr std::string_view kUpgradeDriveThruCounter = "UpgradeDriveThruCounter";
inline constexpr std::string_view kUpgradeDriveThruCounterTime = "UpgradeDriveThruCounterTime";
inline constexpr std::string_view kUpgradePackageTable = "UpgradePackageTable";
inline constexpr std::string_view kUpgradePackageTableTime = "UpgradePackageTableTime";

// Used directly through the store by the parts that own them (+ map name unless noted).
inline constexpr std::string_view kFirstAd = "FirstAd";
inline constexpr std::string_view kAppRating = "AppRating";
inline constexpr std::string_view kFreeRider = "FreeRider";
inline constexpr std::string_view kFreeRiderUsed = "FreeRiderUsed";
inline constexpr std::string_view kMapTutorial = "MapTutorial";
inline constexpr std::string_view kFirstTime = "FirstTime";  // fixed
inline constexpr std::string_view kSetting = "Setting";      // fixed
inline constexpr std::string_view kDataKey = "data_key";     // fixed: the kit's save document

}  // namespace freshstand::GlobalDataKeys
