// The kit demo yard played from outside: the built program runs headless on
// maps/kit.json with a fresh data folder while a scripted route earns
// banknotes on the delayed cash pad, buys oranges in the shop panel, sells
// them at the juice stand, buys a fruit price upgrade, opens the garden and
// buys apples. The kit's save record shows every purchase, and a second run
// from the same folder opens the yard as it was left.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "program_runner.hpp"
#include "state_dump.hpp"
#include "temp_folder.hpp"

namespace freshstand {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Six visits to the cash pad at 25, three oranges bought at 10 and sold at 20,
// the first price upgrade at 50, the garden at 100 and two apples at 10.
constexpr int kBanknotesLeft = 6 * 25 - 3 * 10 + 3 * 20 - 50 - 100 - 2 * 10;

class KitYard : public ::testing::Test {
 protected:
  json Run(double seconds, bool withRoute) {
    const fs::path dump = dir / "state.json";
    std::string args = "--headless --map " + std::string(FRESHSTAND_MAPS_DIR) + "/kit.json --seconds " +
                       std::to_string(seconds) + " --data-dir " + (dir / "data").string() + " --dump-state " +
                       dump.string();
    if (withRoute) args += " --input " + std::string(FRESHSTAND_TEST_DATA_DIR) + "/kit_route.json";
    const testing::RunResult r = testing::RunGame(args);
    EXPECT_EQ(r.status, 0) << r.err;
    return json::parse(testing::ReadFile(dump));
  }
  static bool Active(const json& roots, const std::string& path) {
    const json* e = testing::FindEntity(roots, path);
    return e && testing::Active(*e);
  }

  testing::TempFolder dir{"kit"};
};

TEST_F(KitYard, TheRouteBuysWithTheKitsResourcesAndASecondRunOpensTheYardAsItWasLeft) {
  const json played = Run(24, true);
  ASSERT_EQ(played["world"]["scene"], "KitMap");
  const json record = json::parse(played["store"]["data_key"].get<std::string>());
  EXPECT_EQ(record["ResourcesCounts"], json::array({kBanknotesLeft, 0}));
  EXPECT_EQ(record["UnlockableItemsData"], json::parse(R"([{"Id":1,"IsUnlocked":true}])"));
  EXPECT_EQ(record["UpgradableItemsData"], json::parse(R"([{"Id":1,"UpgradeLevel":1}])"));
  EXPECT_TRUE(Active(played["world"]["roots"], "Yard/Garden"));
  EXPECT_FALSE(Active(played["world"]["roots"], "Yard/GardenLock/Closed"));
  EXPECT_EQ(played["store"].count("Cash"), 0u) << "the kit never touches the game's wallet";

  const json again = Run(1, false);
  EXPECT_EQ(json::parse(again["store"]["data_key"].get<std::string>()), record);
  EXPECT_TRUE(Active(again["world"]["roots"], "Yard/Garden")) << "the garden stays open";
  EXPECT_FALSE(Active(again["world"]["roots"], "Yard/GardenLock/Closed"));
}

}  // namespace
}  // namespace freshstand
