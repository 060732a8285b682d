// The built-in player and the repeatability of runs, played from outside: the
// built program runs headless on the juice map with --autoplay. From a fresh
// data folder it follows the tutorial as far as the map is built; from a
// folder saved at the packing step it plays the drive-thru steps. A run is
// decided by its map, seed, data folder and input: the same four give the
// same --dump-state byte for byte, a recorded run (--record-input) replays to
// the same dump, and another seed sends other customers.
//
// The golden replays are recorded runs kept in tests/data/golden/ with the
// summary they ended on; a change of the game's behaviour shows as a changed
// summary. Recording them again is done on purpose (docs/autoplay.md):
//   FRESHSTAND_RECORD_GOLDEN=summary ./build/dev/tests/freshstand_tests --gtest_filter='*GoldenReplay*'
// keeps every input and writes the summaries; =1 also plays and records the
// built-in player's inputs again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

#include "juice_saves.hpp"
#include "platform/store/pref_store.hpp"
#include "program_runner.hpp"
#include "state_dump.hpp"
#include "temp_folder.hpp"

namespace freshstand {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing::StoredInt;

constexpr const char* kMap = "JuiceMap";
const std::string kStepKey = std::string("currentStepNumber") + kMap;
// The staff room's step: its panel is not on the juice map yet, so the tutorial waits there.
constexpr int kStaffRoomStep = 16;
constexpr int kAfterDriveThruDrop = 28;

using testing::SaveAtThePackingStep;

class AutoPlay : public ::testing::Test {
 protected:
  // Runs map 1 for `seconds` in `data` with `extra` flags; returns the dump's text.
  std::string Run(const fs::path& data, double seconds, const std::string& extra, std::uint64_t seed = 9) {
    const fs::path dump = dir / ("dump" + std::to_string(++runs) + ".json");
    const std::string args = "--headless --map 1 --maps-dir " + std::string(FRESHSTAND_MAPS_DIR) +
                             " --seconds " + std::to_string(seconds) + " --seed " + std::to_string(seed) +
                             " --data-dir " + data.string() + " --dump-state " + dump.string() + " " + extra;
    const testing::RunResult r = testing::RunGame(args);
    EXPECT_EQ(r.status, 0) << r.err;
    return testing::ReadFile(dump);
  }
  static int Step(const std::string& dumpText) {
    return StoredInt(json::parse(dumpText)["store"], std::string("currentStepNumber") + kMap);
  }

  testing::TempFolder dir{"autoplay"};
  int runs = 0;
};

TEST_F(AutoPlay, FromAFreshFolderItFollowsTheTutorialToTheStaffRoom) {
  // Cash, door, tree, harvest, washer, crate, juice, counter, till, table, trash, second table.
  const json dump = json::parse(Run(dir / "fresh", 120, "--autoplay"));
  EXPECT_GE(StoredInt(dump["store"], kStepKey), kStaffRoomStep);
  EXPECT_EQ(StoredInt(dump["store"], std::string("AreaTable2Pad") + kMap), 1);
  // It paid for what it bought with what it earned: nothing was handed to it.
  EXPECT_GE(StoredInt(dump["store"], "Cash"), 0);
}

TEST_F(AutoPlay, FromThePackingStepItBoxesJuiceAndServesTheDriveThru) {
  SaveAtThePackingStep(dir / "packing");
  const std::string dump = Run(dir / "packing", 90, "--autoplay");
  EXPECT_GE(Step(dump), kAfterDriveThruDrop);
}

TEST_F(AutoPlay, TheSameMapSeedFolderAndInputGiveTheSameDump) {
  const std::string first = Run(dir / "a", 45, "--autoplay");
  const std::string second = Run(dir / "b", 45, "--autoplay");
  EXPECT_EQ(first, second);
  EXPECT_GE(Step(first), 10);  // past the juice machine
}

TEST_F(AutoPlay, ARecordedRunReplaysToTheSameDump) {
  const fs::path recording = dir / "recording.json";
  const std::string played = Run(dir / "played", 45, "--autoplay --record-input " + recording.string());
  ASSERT_TRUE(fs::exists(recording));
  const std::string replayed = Run(dir / "replayed", 45, "--input " + recording.string());
  EXPECT_EQ(played, replayed);
}

TEST_F(AutoPlay, AnotherSeedSendsOtherCustomers) {
  // Past the counter's lesson customers come in varied looks, drawn by the seed.
  SaveAtThePackingStep(dir / "one");
  SaveAtThePackingStep(dir / "other");
  const std::string one = Run(dir / "one", 40, "--autoplay", 9);
  const std::string other = Run(dir / "other", 40, "--autoplay", 10);
  EXPECT_TRUE(one != other) << "seeds 9 and 10 gave the same run";
}

// ---------------------------------------------------------------- golden replays

// A data folder where a player stands who has hired help: the staff and
// upgrade rooms open, three workers and the till's cashier hired (step 20,
// the strawberry bush next), nothing stocked yet.
constexpr int kStrawberryStep = 20;
constexpr int kCashWithWorkers = 60;
void SaveShopWithWorkers(const fs::path& data) {
  PrefStore store(data);
  const std::string map = kMap;
  store.SetInt("Cash", kCashWithWorkers);
  store.SetInt("DoorCoins" + map, 1);
  store.SetInt(kStepKey, kStrawberryStep);
  store.SetInt("__WorkersUnlocked" + map, 3);
  store.SetInt("CashierAtCustomerCounter" + map, 1);
  store.SetInt("workerTutorial", 1);
  for (const char* pad : {"MainDoorPad", "OrangeTreePad", "WasherPad", "JuicePad", "Table2Pad",
                          "StaffRoomPad", "UpgradeRoomPad", "CashierPad"}) {
    store.SetInt("Area" + std::string(pad) + map, 1);
  }
  for (const char* flag :
       {"_HarvestOrangeTutorial", "HarvestOrangeDoneTutorial", "FruitWahingTutorial",
        "FruitCrateCollectTutorial", "_FruitCrateDropTutorial", "CollectItemTutorial", "DropItemTutorial",
        "SaleItemTutorial", "CollectGarbageTutorial", "TrashGarbageTutorial", "HRTutorial",
        "PlayerUpgradTutorial", "FirstAd", "AppRating"}) {
    store.SetInt(flag + map, 1);
  }
  ASSERT_TRUE(store.Flush()) << store.flushProblem();
}

// A data folder where a player stands who has served the first car: the
// drive-thru window and the packing table open (step 28, table 4 next), boxes
// waiting on the window's counter and juice in the machine. Special visitors
// come from here on: the delivery boy first.
void SaveAtTheDriveThruWindow(const fs::path& data) {
  SaveAtThePackingStep(data);
  PrefStore store(data);
  const std::string map = kMap;
  store.SetInt("Cash", 0);
  store.SetInt(kStepKey, kAfterDriveThruDrop);
  store.SetInt("AreaPackingPad" + map, 1);
  store.SetInt("CashierAtDriveThruCounter" + map, 1);
  store.SetInt("CounterDataDriveThruCounter2" + map, 4);
  store.SetInt("MachineDataJuiceMachine" + map, 8);
  for (const char* flag : {"CollectItemTutorialForDriveThru", "DropItemTutorialForPackageTable",
                           "DroneItemTutorialForPackageTable", "CollectPackageItemTutorial",
                           "DropPackageItemTutorialForDriveThru"}) {
    store.SetInt(flag + map, 1);
  }
  ASSERT_TRUE(store.Flush()) << store.flushProblem();
}

struct Golden {
  const char* name;
  double seconds;
  void (*save)(const fs::path& data);  // the starting data folder; none: a fresh one
  // The input is what the built-in player did (recorded again with the summary);
  // otherwise it is a route written by hand, kept as it stands.
  bool builtInPlayer;
  // What the run is there to show, checked on its summary, so that a run
  // recorded again cannot quietly lose its point.
  void (*showsItsPoint)(const json& summary);
};

void PrintTo(const Golden& g, std::ostream* os) { *os << g.name; }

// A text's 64-bit FNV-1a, in hex: the world's tree (names, places, what is switched on) in one word.
std::string Fingerprint(const std::string& text) {
  std::uint64_t h = 14695981039346656037ull;
  for (const unsigned char c : text) h = (h ^ c) * 1099511628211ull;
  char out[17];
  std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(h));
  return out;
}

// What a run ended on: every stored value, the entity count, the frames, who
// is on the map doing what, and a fingerprint of every entity's place.
json Summary(const json& dump) {
  return {{"store", dump["store"]},
          {"entities", dump["world"]["entities"]},
          {"frames", dump["world"]["frames"]},
          {"people", dump["world"]["people"]},
          {"world", Fingerprint(dump["world"]["roots"].dump())}};
}

int Busy(const json& workers) {
  return static_cast<int>(
      std::count_if(workers.begin(), workers.end(), [](const json& w) { return w["task"] != "Free"; }));
}

void FollowsTheTutorialPastTheSecondTable(const json& summary) {
  EXPECT_GE(StoredInt(summary["store"], kStepKey), kStaffRoomStep);
}

void WorkersRunTheShop(const json& summary) {
  const json& workers = summary["people"]["workers"];
  EXPECT_EQ(workers.size(), 3u);
  EXPECT_GE(Busy(workers), 2) << workers.dump();
  // The character never stood at the till: the cashier sold what the workers stocked.
  EXPECT_GT(StoredInt(summary["store"], "Cash"), kCashWithWorkers);
  EXPECT_EQ(StoredInt(summary["store"], kStepKey), kStrawberryStep);
}

void ServesTheDriveThru(const json& summary) {
  EXPECT_GE(StoredInt(summary["store"], kStepKey), kAfterDriveThruDrop);
}

void CarsPayAndTheDeliveryBoyTakesJuice(const json& summary) {
  EXPECT_GT(StoredInt(summary["store"], std::string("MoneyDataWindowCash") + kMap), 0);
  const json& orders = summary["people"]["specialOrders"];
  ASSERT_EQ(orders.size(), 1u) << orders.dump();
  EXPECT_EQ(orders[0]["kind"], "DeliveryBoy");
  EXPECT_GT(orders[0]["delivered"].get<int>(), 0);
  EXPECT_EQ(orders[0]["filled"], false) << "a part of his batch, and he still waits";
}

class GoldenReplay : public AutoPlay, public ::testing::WithParamInterface<Golden> {
 protected:
  std::string Replay(const fs::path& input, const std::string& folder) {
    const fs::path data = dir / folder;
    if (GetParam().save) GetParam().save(data);
    return Run(data, GetParam().seconds, "--input " + input.string());
  }
};

TEST_P(GoldenReplay, ReplaysTwiceAlikeToItsRecordedSummary) {
  const Golden& g = GetParam();
  const fs::path folder = fs::path(FRESHSTAND_TEST_DATA_DIR) / "golden";
  const fs::path input = folder / (std::string(g.name) + ".input.json");
  const fs::path expected = folder / (std::string(g.name) + ".summary.json");
  // "1" records again (the built-in player's input too); "summary" keeps every input.
  const char* record = std::getenv("FRESHSTAND_RECORD_GOLDEN");
  if (record && g.builtInPlayer && std::string(record) != "summary") {
    const fs::path data = dir / "recording";
    if (g.save) g.save(data);
    Run(data, g.seconds, "--autoplay --record-input " + input.string());
  }
  ASSERT_TRUE(fs::exists(input)) << input;
  const std::string first = Replay(input, "first");
  const json replayed = Summary(json::parse(first));
  g.showsItsPoint(replayed);
  if (record) {
    std::ofstream(expected) << replayed.dump(1) << '\n';
    GTEST_SKIP() << "recorded " << expected;
  }
  EXPECT_EQ(first, Replay(input, "second")) << "the same input from the same folder played differently";
  const json recorded = json::parse(testing::ReadFile(expected));
  EXPECT_EQ(replayed, recorded)
      << "the game plays differently; if on purpose, record the golden runs again:\n"
      << json::diff(recorded, replayed).dump(1);
}

INSTANTIATE_TEST_SUITE_P(
    JuiceMap, GoldenReplay,
    ::testing::Values(Golden{"juice_first_minutes", 120, nullptr, true, FollowsTheTutorialPastTheSecondTable},
                      Golden{"juice_workers", 65, SaveShopWithWorkers, false, WorkersRunTheShop},
                      Golden{"juice_drive_thru", 90, SaveAtThePackingStep, true, ServesTheDriveThru},
                      Golden{"juice_delivery_boy", 40, SaveAtTheDriveThruWindow, false,
                             CarsPayAndTheDeliveryBoyTakesJuice}),
    [](const ::testing::TestParamInfo<Golden>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- the economy report

class EconomyReportRun : public AutoPlay {};

TEST_F(EconomyReportRun, AKnownRouteGivesKnownUnlockTimesAndIncomeBySource) {
  const fs::path report = dir / "report";
  Run(dir / "data", 115,
      "--input " + std::string(FRESHSTAND_TEST_DATA_DIR) + "/juice_route.json --report " + report.string());
  const json r = json::parse(testing::ReadFile(report / "report.json"));
  // The route's pads, each unlocked within a sample of when the route stands on it long enough.
  struct Unlock {
    const char* pad;
    double at;
  };
  const Unlock expected[] = {{"MainDoorPad", 6.5},
                             {"OrangeTreePad", 27.8},
                             {"WasherPad", 39.3},
                             {"JuicePad", 50.0},
                             {"Table2Pad", 108.8}};
  ASSERT_EQ(r["unlocks"].size(), std::size(expected)) << r["unlocks"].dump();
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(r["unlocks"][i]["pad"], expected[i].pad);
    EXPECT_NEAR(r["unlocks"][i]["t"].get<double>(), expected[i].at, 0.3) << expected[i].pad;
  }
  // The door cash in the first minute; the till's and the first table's piles in the second.
  ASSERT_GE(r["incomePerMinute"].size(), 2u);
  EXPECT_EQ(r["incomePerMinute"][0]["starting cash"], 80);
  EXPECT_GT(r["incomePerMinute"][1]["till"].get<int>(), 0);
  EXPECT_GT(r["incomePerMinute"][1]["tables"].get<int>(), 0);
  EXPECT_EQ(r["steps"].back()["step"], kStaffRoomStep);
  EXPECT_TRUE(r["workers"].empty());

  // The page draws both charts inline, with nothing to fetch.
  const std::string page = testing::ReadFile(report / "report.html");
  EXPECT_NE(page.find("<svg id=\"cash\""), std::string::npos);
  EXPECT_NE(page.find("<polyline class=\"cash\""), std::string::npos);
  EXPECT_NE(page.find("<rect class=\"bar\""), std::string::npos);
  EXPECT_EQ(page.find("<script"), std::string::npos);
  EXPECT_EQ(page.find("http://"), page.find("http://www.w3.org/2000/svg"));
}

TEST_F(EconomyReportRun, AReportFolderThatCannotBeMadeIsOneLineAndTheProgressStays) {
  const fs::path blocker = dir / "file";
  std::ofstream(blocker) << "x";
  const std::string args = "--headless --map 1 --maps-dir " + std::string(FRESHSTAND_MAPS_DIR) +
                           " --seconds 2 --data-dir " + (dir / "data").string() + " --report " +
                           (blocker / "report").string();
  const testing::RunResult r = testing::RunGame(args);
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("cannot make the report folder"), std::string::npos) << r.err;
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  EXPECT_TRUE(fs::exists(dir / "data" / "prefs.json"));
}

}  // namespace
}  // namespace freshstand
