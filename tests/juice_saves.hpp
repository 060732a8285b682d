#pragma once
// Saved juice-map shops that several tests start from, written through the
// store so their checksums hold.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/store/pref_store.hpp"

namespace freshstand::testing {

// The cash a shop saved at the packing step holds: the packing pad's 200 and some.
inline constexpr int kPackingStepCash = 400;

// A data folder where a player stands who has just opened the drive-thru
// window (step 23): the shop open up to the window, four juices waiting at the
// machine, every earlier one-time prompt seen; no staff.
inline void SaveAtThePackingStep(const std::filesystem::path& data) {
  PrefStore store(data);
  const std::string map = "JuiceMap";
  store.SetInt("Cash", kPackingStepCash);
  store.SetInt("DoorCoins" + map, 1);
  store.SetInt("currentStepNumber" + map, 23);
  store.SetInt("MachineDataJuiceMachine" + map, 4);
  for (const char* pad :
       {"MainDoorPad", "OrangeTreePad", "WasherPad", "JuicePad", "Table2Pad", "Table3Pad", "WindowPad"}) {
    store.SetInt("Area" + std::string(pad) + map, 1);
  }
  for (const char* flag : {"_HarvestOrangeTutorial", "HarvestOrangeDoneTutorial", "FruitWahingTutorial",
                           "FruitCrateCollectTutorial", "_FruitCrateDropTutorial", "CollectItemTutorial",
                           "DropItemTutorial", "SaleItemTutorial", "CollectGarbageTutorial",
                           "TrashGarbageTutorial", "FirstAd", "AppRating", "FreeRider"}) {
    store.SetInt(flag + map, 1);
  }
  ASSERT_TRUE(store.Flush()) << store.flushProblem();
}

}  // namespace freshstand::testing
