/*
 * Gives saved values typed getters and setters, which compose a key and hand it to ReadInt,
 * ReadFloat, ReadBool or the matching writer. Those work on the store that Store() picks for the
 * current session, so the store and map name source should be bound before progress is touched.
 * Setters pass on exactly what they are given, with no range check or change event, and getters
 * look the key up afresh each time. A last group skips the store and keeps its values in the
 * session's StoreBinding.
 */
#pragma once
// The only way the game reads and writes its stored progress. A static facade
// over the game's PrefStore: one typed accessor per stored value, and named
// accessors for values that exist once per area, machine, tree, counter or
// upgrade node. Keys are plain concatenations (see global_data_keys.hpp):
//
//   fixed                 "Cash"
//   + MapName             "PlayerSpeed" + "Map1"            (map name read at every access)
//   + name + MapName      "Area" + "Kitchen" + "Map1"
//   + name + id + MapName "CounterData" + "Counter" + "2" + "Map1"
//   + SceneName           "currentStepNumber" + a map name the caller passes
//   + worker name         "WorkerX" + "Worker1"             (no map name)
//
// Booleans are stored as 1 and 0 and read as true only when the integer is 1.
// Absent keys read 0, 0.0 or "". Writes go to the store at once; flushing to
// disk is the store owner's business. The binding and the in-memory values
// belong to the session current on this thread (GameContext::Current()).

#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <string_view>

#include "core/game_context.hpp"
#include "core/global_data_keys.hpp"
#include "platform/store/pref_store.hpp"

namespace freshstand {

class Entity;

class GlobalData {
 public:
  using MapNameSource = std::function<std::string()>;

  // No object is needed: the state sits in GameContext, so two sessions on two threads can use
  // these static calls with different stores.
  GlobalData() = delete;

  // Points the current session's facade at the game's store and at the source
  // of the active map's name. Unbound, it uses an in-memory store of the
  // session (and says so once).
  static void Bind(PrefStore* store, MapNameSource mapName);
  // Binds for a scope and restores the previous binding afterwards.
  class Binding {
   public:
    // Keeps only the address of the store, so the store must outlive this scope. The previous
    // store must outlive it too, since the destructor binds it again.
    Binding(PrefStore& store, MapNameSource mapName);
    // Goes through Bind, which also clears the list of reported keys, so a damaged key in the
    // outer store can be logged once more after the scope ends.
    ~Binding();
    // A copy would restore the same previous binding a second time, possibly over a newer one.
    Binding(const Binding&) = delete;
    Binding& operator=(const Binding&) = delete;

   private:
    // Null when nothing was bound before; restoring null makes Store() fall back to the session's
    // in-memory store.
    PrefStore* previousStore_;
    // Held by value, so the old source stays callable even though Bind replaces the one in the
    // session.
    MapNameSource previousMapName_;
  };

  // The reference is to the store bound at the time of the call. Fetch it again after a Bind, or
  // writes will go to the earlier store.
  static PrefStore& Store();
  // The active map's name, asked from the source on every call ("" when none is set).
  static std::string MapName();

  // ---- shared by all maps
  static int Cash() { return ReadInt(GlobalDataKeys::kCash); }
  // Replaces the whole balance. To add 5, a caller reads first and writes the sum, as in
  // SetCash(Cash() + 5), with nothing else writing in between. Negative values are stored as
  // given.
  static void SetCash(int value) { WriteInt(GlobalDataKeys::kCash, value); }
  static int Coins() { return ReadInt(GlobalDataKeys::kCoins); }
  // Like cash, coins have one key for all maps, so a change made on one map shows on the others.
  static void SetCoins(int value) { WriteInt(GlobalDataKeys::kCoins, value); }
  static int Diamond() { return ReadInt(GlobalDataKeys::kDiamond); }
  static void SetDiamond(int value) { WriteInt(GlobalDataKeys::kDiamond, value); }
  // Read as a plain integer: a stored 2 comes back as 2. Until something writes the key the result
  // is 0, which a caller cannot tell from a saved 0.
  static int Sound() { return ReadInt(GlobalDataKeys::kSound); }
  static void SetSound(int value) { WriteInt(GlobalDataKeys::kSound, value); }
  static int Music() { return ReadInt(GlobalDataKeys::kMusic); }
  static void SetMusic(int value) { WriteInt(GlobalDataKeys::kMusic, value); }
  static int Vibration() { return ReadInt(GlobalDataKeys::kVibration); }
  static void SetVibration(int value) { WriteInt(GlobalDataKeys::kVibration, value); }
  // This value is saved in the store. OrangeMapColorTheme() further down is a separate value that
  // lives in memory only.
  static int OrangeMapTheme() { return ReadInt(GlobalDataKeys::kOrangeMapTheme); }
  static void SetOrangeMapTheme(int value) { WriteInt(GlobalDataKeys::kOrangeMapTheme, value); }
  static int LastMapPlay() { return ReadInt(GlobalDataKeys::kLastMapPlay); }
  static void SetLastMapPlay(int value) { WriteInt(GlobalDataKeys::kLastMapPlay, value); }
  // An int despite its name, read through ReadInt, so any nonzero value tests as true, where
  // ReadBool would accept only 1.
  static int IsStackHasStrawberry() { return ReadInt(GlobalDataKeys::kIsStackHasStrawberry); }
  static void SetIsStackHasStrawberry(int value) { WriteInt(GlobalDataKeys::kIsStackHasStrawberry, value); }
  static int WorkerTutorial() { return ReadInt(GlobalDataKeys::kWorkerTutorial); }
  static void SetWorkerTutorial(int value) { WriteInt(GlobalDataKeys::kWorkerTutorial, value); }

  // ---- + MapName
  static int FirstRunPlayerPosition() { return ReadInt(OnMap(GlobalDataKeys::kFirstRun)); }
  // On Map1 this writes "FirstRunMap1". With no map name source the key is the bare "FirstRun",
  // the one the reserved FirstRun() reads.
  static void SetFirstRunPlayerPosition(int value) { WriteInt(OnMap(GlobalDataKeys::kFirstRun), value); }
  // The three coordinates are separate keys, and each call asks for the map name again. Read or
  // write all three while the same map is active, or the point mixes two maps.
  static float PlayerX() { return ReadFloat(OnMap(GlobalDataKeys::kPlayerX)); }
  // The float goes to the store without a check. A coordinate that was never written reads as 0,
  // so an unsaved position looks like the origin.
  static void SetPlayerX(float value) { WriteFloat(OnMap(GlobalDataKeys::kPlayerX), value); }
  static float PlayerY() { return ReadFloat(OnMap(GlobalDataKeys::kPlayerY)); }
  static void SetPlayerY(float value) { WriteFloat(OnMap(GlobalDataKeys::kPlayerY), value); }
  static float PlayerZ() { return ReadFloat(OnMap(GlobalDataKeys::kPlayerZ)); }
  static void SetPlayerZ(float value) { WriteFloat(OnMap(GlobalDataKeys::kPlayerZ), value); }
  // The key text is "PlayerSpeed", shorter than the method name. Reach it through the constant
  // rather than deriving it from the accessor.
  static int PlayerMovementSpeed() { return ReadInt(OnMap(GlobalDataKeys::kPlayerSpeed)); }
  static void SetPlayerMovementSpeed(int value) { WriteInt(OnMap(GlobalDataKeys::kPlayerSpeed), value); }
  static int PlayerCapacity() { return ReadInt(OnMap(GlobalDataKeys::kPlayerCapacity)); }
  static void SetPlayerCapacity(int value) { WriteInt(OnMap(GlobalDataKeys::kPlayerCapacity), value); }
  // The key holds a map name but no worker name, so there is one speed per map, shared by whoever
  // reads it there.
  static int WorkerMovementSpeed() { return ReadInt(OnMap(GlobalDataKeys::kWorkerSpeed)); }
  static void SetWorkerMovementSpeed(int value) { WriteInt(OnMap(GlobalDataKeys::kWorkerSpeed), value); }
  // Also one value per map, unlike the worker positions, which are kept per worker name across
  // maps.
  static int WorkerCapacity() { return ReadInt(OnMap(GlobalDataKeys::kWorkerCapacity)); }
  static void SetWorkerCapacity(int value) { WriteInt(OnMap(GlobalDataKeys::kWorkerCapacity), value); }
  static int WorkersUnlocked() { return ReadInt(OnMap(GlobalDataKeys::kWorkersUnlocked)); }
  static void SetWorkersUnlocked(int value) { WriteInt(OnMap(GlobalDataKeys::kWorkersUnlocked), value); }
  // Goes through ReadBool, so an absent key is false, and so is an integer other than 1.
  static bool IsCashierAtCustomerCounter() {
    return ReadBool(OnMap(GlobalDataKeys::kCashierAtCustomerCounter));
  }
  // Written through WriteBool as 1 or 0, the only pair ReadBool expects to find.
  static void SetIsCashierAtCustomerCounter(bool value) {
    WriteBool(OnMap(GlobalDataKeys::kCashierAtCustomerCounter), value);
  }
  static bool IsCashierAtDriveThruCounter() {
    return ReadBool(OnMap(GlobalDataKeys::kCashierAtDriveThruCounter));
  }
  static void SetIsCashierAtDriveThruCounter(bool value) {
    WriteBool(OnMap(GlobalDataKeys::kCashierAtDriveThruCounter), value);
  }
  // Always refers to the active map under "DoorCoinsCollect". GetDoorCoins uses another key,
  // "DoorCoins", with a map name given by the caller.
  static int DoorCoinsCollect() { return ReadInt(OnMap(GlobalDataKeys::kDoorCoinsCollect)); }
  static void SetDoorCoinsCollect(int value) { WriteInt(OnMap(GlobalDataKeys::kDoorCoinsCollect), value); }
  static float ProgressFiller() { return ReadFloat(OnMap(GlobalDataKeys::kProgressFiller)); }
  // The fraction or amount is neither clamped nor rounded here; limits are up to the caller.
  static void SetProgressFiller(float value) { WriteFloat(OnMap(GlobalDataKeys::kProgressFiller), value); }

  // ---- tutorial flags, + MapName
  static int CollectItemTutorial() { return ReadInt(OnMap(GlobalDataKeys::kCollectItemTutorial)); }
  // The tutorial flags are ints, so values beyond 0 and 1 survive a round trip. Moving them to
  // ReadBool would turn a stored 2 into false.
  static void SetCollectItemTutorial(int value) {
    WriteInt(OnMap(GlobalDataKeys::kCollectItemTutorial), value);
  }
  // Has its own key beside CollectItemTutorial, so setting one leaves the other unchanged.
  static int CollectItemTutorialForDriveThru() {
    return ReadInt(OnMap(GlobalDataKeys::kCollectItemTutorialForDriveThru));
  }
  static void SetCollectItemTutorialForDriveThru(int value) {
    WriteInt(OnMap(GlobalDataKeys::kCollectItemTutorialForDriveThru), value);
  }
  // The key text starts with an underscore, which belongs to the saved name. Changing it would
  // make existing saves read 0 here.
  static int HarvestOrangeTutorial() { return ReadInt(OnMap(GlobalDataKeys::kHarvestOrangeTutorial)); }
  static void SetHarvestOrangeTutorial(int value) {
    WriteInt(OnMap(GlobalDataKeys::kHarvestOrangeTutorial), value);
  }
  static int HarvestOrangeDoneTutorial() {
    return ReadInt(OnMap(GlobalDataKeys::kHarvestOrangeDoneTutorial));
  }
  static void SetHarvestOrangeDoneTutorial(int value) {
    WriteInt(OnMap(GlobalDataKeys::kHarvestOrangeDoneTutorial), value);
  }
  // Because the map name is part of the key, a flag set on Map1 still reads 0 on Map2 until it is
  // set there.
  static int FruitCrateCollectTutorial() {
    return ReadInt(OnMap(GlobalDataKeys::kFruitCrateCollectTutorial));
  }
  static void SetFruitCrateCollectTutorial(int value) {
    WriteInt(OnMap(GlobalDataKeys::kFruitCrateCollectTutorial), value);
  }
  static int FruitCrateDropTutorial() { return ReadInt(OnMap(GlobalDataKeys::kFruitCrateDropTutorial)); }
  static void SetFruitCrateDropTutorial(int value) {
    WriteInt(OnMap(GlobalDataKeys::kFruitCrateDropTutorial), value);
  }
  static int FruitWashingTutorial() { return ReadInt(OnMap(GlobalDataKeys::kFruitWashingTutorial)); }
  static void SetFruitWashingTutorial(int value) {
    WriteInt(OnMap(GlobalDataKeys::kFruitWashingTutorial), value);
  }
  static int DropItemTutorial() { return ReadInt(OnMap(GlobalDataKeys::kDropItemTutorial)); }
  static void SetDropItemTutorial(int value) { WriteInt(OnMap(GlobalDataKeys::kDropItemTutorial), value); }
  // Kept apart from DropItemTutorial: the longer text gives "DropItemTutorialForPackageTableMap1"
  // on Map1, against "DropItemTutorialMap1".
  static int DropItemTutorialForPackageTable() {
    return ReadInt(OnMap(GlobalDataKeys::kDropItemTutorialForPackageTable));
  }
  static void SetDropItemTutorialForPackageTable(int value) {
    WriteInt(OnMap(GlobalDataKeys::kDropItemTutorialForPackageTable), value);
  }
  static int DoneItemTutorialForPackageTable() {
    return ReadInt(OnMap(GlobalDataKeys::kDoneItemTutorialForPackageTable));
  }
  static void SetDoneItemTutorialForPackageTable(int value) {
    WriteInt(OnMap(GlobalDataKeys::kDoneItemTutorialForPackageTable), value);
  }
  static int CollectPackageItemTutorial() {
    return ReadInt(OnMap(GlobalDataKeys::kCollectPackageItemTutorial));
  }
  static void SetCollectPackageItemTutorial(int value) {
    WriteInt(OnMap(GlobalDataKeys::kCollectPackageItemTutorial), value);
  }
  // One flag per map, not one per vehicle or package, since the key carries nothing but the map
  // name.
  static int DropPackageItemTutorialForDriveThru() {
    return ReadInt(OnMap(GlobalDataKeys::kDropPackageItemTutorialForDriveThru));
  }
  static void SetDropPackageItemTutorialForDriveThru(int value) {
    WriteInt(OnMap(GlobalDataKeys::kDropPackageItemTutorialForDriveThru), value);
  }
  static int SaleItemTutorial() { return ReadInt(OnMap(GlobalDataKeys::kSaleItemTutorial)); }
  static void SetSaleItemTutorial(int value) { WriteInt(OnMap(GlobalDataKeys::kSaleItemTutorial), value); }
  static int CollectGarbageTutorial() { return ReadInt(OnMap(GlobalDataKeys::kCollectGarbageTutorial)); }
  // Setters do not check the order of tutorial steps; a flag can be set, or put back to 0,
  // whatever the others hold.
  static void SetCollectGarbageTutorial(int value) {
    WriteInt(OnMap(GlobalDataKeys::kCollectGarbageTutorial), value);
  }
  static int TrashGarbageTutorial() { return ReadInt(OnMap(GlobalDataKeys::kTrashGarbageTutorial)); }
  static void SetTrashGarbageTutorial(int value) {
    WriteInt(OnMap(GlobalDataKeys::kTrashGarbageTutorial), value);
  }
  static int HRTutorial() { return ReadInt(OnMap(GlobalDataKeys::kHRTutorial)); }
  static void SetHRTutorial(int value) { WriteInt(OnMap(GlobalDataKeys::kHRTutorial), value); }
  static int PlayerUpgradTutorial() { return ReadInt(OnMap(GlobalDataKeys::kPlayerUpgradTutorial)); }
  static void SetPlayerUpgradTutorial(int value) {
    WriteInt(OnMap(GlobalDataKeys::kPlayerUpgradTutorial), value);
  }

  // ---- reserved: no game operation calls these
  static int FirstRun() { return ReadInt(GlobalDataKeys::kFirstRun); }
  static void SetFirstRun(int value) { WriteInt(GlobalDataKeys::kFirstRun, value); }
  static int WorkerFirstRun() { return ReadInt(GlobalDataKeys::kFirstRun); }
  static void SetWorkerFirstRun(int value) { WriteInt(GlobalDataKeys::kFirstRun, value); }
  // Uses the bare key "Area", while GetAreaPref("Kitchen") on Map1 reads "AreaKitchenMap1". The
  // two do not share a value.
  static int Area() { return ReadInt(GlobalDataKeys::kArea); }
  static void SetArea(int value) { WriteInt(GlobalDataKeys::kArea, value); }
  // The overload without a name reads the bare "UpgradeNodes"; GetUpgradeNode takes a node name
  // and reads that node's entry for the active map.
  static int UpgradeNode() { return ReadInt(GlobalDataKeys::kUpgradeNodes); }
  static void SetUpgradeNode(int value) { WriteInt(GlobalDataKeys::kUpgradeNodes, value); }
  static int UpgradeSaleCounter() { return ReadInt(OnMap(GlobalDataKeys::kUpgradeSaleCounter)); }
  static void SetUpgradeSaleCounter(int value) {
    WriteInt(OnMap(GlobalDataKeys::kUpgradeSaleCounter), value);
  }
  // The level and its time are separate keys with separate types, an int and a float, so writing
  // one does not update the other.
  static float UpgradeSaleCounterTime() { return ReadFloat(OnMap(GlobalDataKeys::kUpgradeSaleCounterTime)); }
  static void SetUpgradeSaleCounterTime(float value) {
    WriteFloat(OnMap(GlobalDataKeys::kUpgradeSaleCounterTime), value);
  }
  static int UpgradeDriveThruCounter() { return ReadInt(OnMap(GlobalDataKeys::kUpgradeDriveThruCounter)); }
  static void SetUpgradeDriveThruCounter(int value) {
    WriteInt(OnMap(GlobalDataKeys::kUpgradeDriveThruCounter), value);
  }
  static float UpgradeDriveThruCounterTime() {
    return ReadFloat(OnMap(GlobalDataKeys::kUpgradeDriveThruCounterTime));
  }
  static void SetUpgradeDriveThruCounterTime(float value) {
    WriteFloat(OnMap(GlobalDataKeys::kUpgradeDriveThruCounterTime), value);
  }
  static int UpgradePackageTable() { return ReadInt(OnMap(GlobalDataKeys::kUpgradePackageTable)); }
  static void SetUpgradePackageTable(int value) {
    WriteInt(OnMap(GlobalDataKeys::kUpgradePackageTable), value);
  }
  static float UpgradePackageTableTime() {
    return ReadFloat(OnMap(GlobalDataKeys::kUpgradePackageTableTime));
  }
  static void SetUpgradePackageTableTime(float value) {
    WriteFloat(OnMap(GlobalDataKeys::kUpgradePackageTableTime), value);
  }

  // ---- + SceneName (the caller passes the map's name)
  static int GetDoorCoins(std::string_view SceneName) {
    // Joins the passed name directly and never calls MapName(), so one map's value can be read
    // while another is active. "Map2" gives "DoorCoinsMap2".
    return ReadInt(Join(GlobalDataKeys::kDoorCoins, SceneName));
  }
  static void SetDoorCoins(std::string_view SceneName, int value) {
    WriteInt(Join(GlobalDataKeys::kDoorCoins, SceneName), value);
  }
  static int GetCurrentStepNumber(std::string_view SceneName) {
    return ReadInt(Join(GlobalDataKeys::kCurrentStepNumber, SceneName));
  }
  // The name must match what the map name source returns for that map, letter for letter, if the
  // value is to sit beside the map's other keys.
  static void SetCurrentStepNumber(std::string_view SceneName, int value) {
    WriteInt(Join(GlobalDataKeys::kCurrentStepNumber, SceneName), value);
  }

  // ---- + entity name + MapName (callers pass the entity's own name)
  static bool GetAreaPref(std::string_view AreaName) {
    // Renaming an area changes its key, so the saved state under the old name is no longer found
    // and the area reads false.
    return ReadBool(Named(GlobalDataKeys::kArea, AreaName));
  }
  static void SetAreaPref(std::string_view AreaName, bool status) {
    WriteBool(Named(GlobalDataKeys::kArea, AreaName), status);
  }
  // Returns 0 both for a price of 0 and for an area with no saved price; a caller that needs to
  // tell them apart must look in the store itself.
  static int GetAreaPricePref(std::string_view AreaName) {
    return ReadInt(Named(GlobalDataKeys::kAreaPrice, AreaName));
  }
  static void SetAreaPricePref(std::string_view AreaName, int amount) {
    WriteInt(Named(GlobalDataKeys::kAreaPrice, AreaName), amount);
  }
  static int GetAreaFirstVisit(std::string_view AreaName) {
    return ReadInt(Named(GlobalDataKeys::kAreaFirstVisit, AreaName));
  }
  static void SetAreaFirstVisit(std::string_view AreaName, int value) {
    WriteInt(Named(GlobalDataKeys::kAreaFirstVisit, AreaName), value);
  }
  // Stored per name and map, separately from Cash(); moving an amount between them takes two
  // writes.
  static int GetMoneyData(std::string_view AreaName) {
    return ReadInt(Named(GlobalDataKeys::kMoneyData, AreaName));
  }
  static void SetMoneyData(std::string_view AreaName, int amount) {
    WriteInt(Named(GlobalDataKeys::kMoneyData, AreaName), amount);
  }
  static int GetMachineData(std::string_view MachineName) {
    return ReadInt(Named(GlobalDataKeys::kMachineData, MachineName));
  }
  // Two machines on one map that carry the same name share this entry, and the later write wins.
  static void SetMachineData(std::string_view MachineName, int value) {
    WriteInt(Named(GlobalDataKeys::kMachineData, MachineName), value);
  }
  // The prefix here is "currentMachineUpgradeLevel", so Oven on Map1 reads
  // "currentMachineUpgradeLevelOvenMap1".
  static int GetMachineUpgrade(std::string_view MachineName) {
    return ReadInt(Named(GlobalDataKeys::kMachineUpgrade, MachineName));
  }
  static void SetMachineUpgrade(std::string_view MachineName, int value) {
    WriteInt(Named(GlobalDataKeys::kMachineUpgrade, MachineName), value);
  }
  // Same naming rule as the machines: the tree's name must be unique on its map and stay the same
  // between sessions.
  static int GetTreeData(std::string_view TreeName) {
    return ReadInt(Named(GlobalDataKeys::kTreeData, TreeName));
  }
  static void SetTreeData(std::string_view TreeName, int value) {
    WriteInt(Named(GlobalDataKeys::kTreeData, TreeName), value);
  }
  static int GetUpgradeNode(std::string_view NodeName) {
    return ReadInt(Named(GlobalDataKeys::kUpgradeNodes, NodeName));
  }
  static void SetUpgradeNode(std::string_view NodeName, int value) {
    WriteInt(Named(GlobalDataKeys::kUpgradeNodes, NodeName), value);
  }
  // A whole number saved under this key is accepted too, so a stored 30 reads as 30.0 without a
  // warning.
  static float GetUpgradeNodeTime(std::string_view NodeName) {
    return ReadFloat(Named(GlobalDataKeys::kUpgradeNodesTime, NodeName));
  }
  static void SetUpgradeNodeTime(std::string_view NodeName, float value) {
    WriteFloat(Named(GlobalDataKeys::kUpgradeNodesTime, NodeName), value);
  }

  // ---- + entity name + counter id + MapName
  static int GetCounterData(std::string_view CounterName, int CounterID);
  // Composes the same key as GetCounterData; both must change together, or saved counter values
  // stop being found.
  static void SetCounterData(std::string_view CounterName, int CounterID, int value);

  // ---- + worker entity name, shared by all maps: the worker's position relative to its parent
  static void SetWorkerPosition(const Entity& Worker);
  // Reads the three keys SetWorkerPosition writes. They have no map name, so workers with the same
  // name on two maps share one position.
  static glm::vec3 GetWorkerPosition(const Entity& Worker);

  // ---- held in memory only, reset with the session; filled from remote configuration
  static const std::string& InterstitialAdUnit() { return Memory().interstitialAdUnit; }
  // Replaces the string that InterstitialAdUnit() returns by reference, so callers should copy the
  // text if they keep it across a set or past the session.
  static void SetInterstitialAdUnit(std::string value) { Memory().interstitialAdUnit = std::move(value); }
  // Seconds between interstitials; 0 = not received.
  static int InterstitialAdTime() { return Memory().interstitialAdTime; }
  static void SetInterstitialAdTime(int value) { Memory().interstitialAdTime = value; }
  // Not saved: a new session starts at 0 until a setter runs.
  static int OrangeMapColorTheme() { return Memory().orangeMapColorTheme; }
  static void SetOrangeMapColorTheme(int value) { Memory().orangeMapColorTheme = value; }
  static int IcecreamMapColorTheme() { return Memory().icecreamMapColorTheme; }
  static void SetIcecreamMapColorTheme(int value) { Memory().icecreamMapColorTheme = value; }
  // A plain bool in memory, so the stored 1 and 0 rule does not apply.
  static bool IsShortMap() { return Memory().isShortMap; }
  static void SetIsShortMap(bool value) { Memory().isShortMap = value; }

  // ---- key composition, exposed for the parts that use the store directly
  // text + MapName
  static std::string OnMap(std::string_view text);
  // text + name + MapName
  static std::string Named(std::string_view text, std::string_view name);
  // text + suffix
  static std::string Join(std::string_view text, std::string_view suffix);

  // ---- typed access by exact key
  // An integer outside the int range, or a key holding another type, reads as
  // the nearest int / 0 with one log line naming the key.
  static int ReadInt(std::string_view key);
  // Takes a view of the key. Passing the temporary from OnMap or Named is fine, as it lives until
  // the end of the full call expression.
  static void WriteInt(std::string_view key, int value);
  // Accepts a stored float or integer; a string reads as 0 with one log line. The stored double is
  // narrowed to float, so extra digits are lost.
  static float ReadFloat(std::string_view key);
  static void WriteFloat(std::string_view key, float value);
  // Stricter than ReadFloat about types: a stored 1.0 is not an integer, so it reads as false and
  // is logged.
  static bool ReadBool(std::string_view key);
  static void WriteBool(std::string_view key, bool value) { WriteInt(key, value ? 1 : 0); }

 private:
  // The same StoreBinding that holds the store pointer. Bind changes only the store, the map name
  // source and the reported keys, so these in-memory values survive a rebind.
  static StoreBinding& Memory() { return GameContext::Current().store; }
};

}  // namespace freshstand
