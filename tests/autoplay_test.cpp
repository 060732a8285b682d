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
// summary. Recording them again is done on purpose:
//   FRESHSTAND_RECORD_GOLDEN=1 ./build/dev/tests/freshstand_tests --gtest_filter='GoldenReplay*'
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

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
constexpr int kPackingStep = 23;
constexpr int kAfterDriveThruDrop = 28;

// A data folder where a player stands who has just opened the drive-thru window.
void SaveAtThePackingStep(const fs::path& data) {
  PrefStore store(data);
  const std::string map = kMap;
  store.SetInt("Cash", 400);
  store.SetInt("DoorCoins" + map, 1);
  store.SetInt(kStepKey, kPackingStep);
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

struct Golden {
  const char* name;
  double seconds;
  bool fromPackingStep;
};

// What a run ended on: every stored value, the entity count and the frames.
json Summary(const json& dump) {
  return {
      {"store", dump["store"]}, {"entities", dump["world"]["entities"]}, {"frames", dump["world"]["frames"]}};
}

class GoldenReplay : public AutoPlay, public ::testing::WithParamInterface<Golden> {};

TEST_P(GoldenReplay, ReplaysToItsRecordedSummary) {
  const Golden& g = GetParam();
  const fs::path folder = fs::path(FRESHSTAND_TEST_DATA_DIR) / "golden";
  const fs::path input = folder / (std::string(g.name) + ".input.json");
  const fs::path expected = folder / (std::string(g.name) + ".summary.json");
  const fs::path data = dir / "data";
  if (g.fromPackingStep) SaveAtThePackingStep(data);
  if (std::getenv("FRESHSTAND_RECORD_GOLDEN")) {
    const json dump = json::parse(Run(data, g.seconds, "--autoplay --record-input " + input.string()));
    std::ofstream(expected) << Summary(dump).dump(1) << '\n';
    GTEST_SKIP() << "recorded " << input;
  }
  ASSERT_TRUE(fs::exists(input)) << input;
  const json replayed = Summary(json::parse(Run(data, g.seconds, "--input " + input.string())));
  const json recorded = json::parse(testing::ReadFile(expected));
  EXPECT_EQ(replayed, recorded)
      << "the game plays differently; if on purpose, record the golden runs again:\n"
      << json::diff(recorded, replayed).dump(1);
}

INSTANTIATE_TEST_SUITE_P(JuiceMap, GoldenReplay,
                         ::testing::Values(Golden{"juice_first_minutes", 120, false},
                                           Golden{"juice_drive_thru", 90, true}),
                         [](const ::testing::TestParamInfo<Golden>& info) {
                           return std::string(info.param.name);
                         });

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
