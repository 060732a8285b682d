// The juice map's boost pads played from outside: the program runs headless
// from a data folder saved at step 27 (the splash first, as a player starts). The character starts on
// spot 2, where the rider and moving-item pads take turns, so the pad that
// appears there opens its offer panel; a tap on its watch button (the offline
// ad stand-in grants at once) starts the boost and its countdown.
#include <gtest/gtest.h>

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
using testing::Active;
using testing::FindEntity;

constexpr const char* kMap = "JuiceMap";

class JuiceMapBoosts : public ::testing::Test {
 protected:
  // A shop open up to the drive-thru window (and the packing table when asked), every
  // one-time offer already seen.
  void SaveAtStep(int step, bool packingOpen = true) {
    PrefStore store(dir / "data");
    const std::string map = kMap;
    store.SetInt("DoorCoins" + map, 1);
    store.SetInt("currentStepNumber" + map, step);
    for (const char* pad :
         {"MainDoorPad", "OrangeTreePad", "WasherPad", "JuicePad", "Table2Pad", "Table3Pad", "WindowPad"}) {
      store.SetInt("Area" + std::string(pad) + map, 1);
    }
    if (packingOpen) store.SetInt("AreaPackingPad" + map, 1);
    for (const char* flag : {"FirstAd", "AppRating", "FreeRider"}) store.SetInt(flag + map, 1);
    store.SetInt("_LastMapPlay", 1);
    ASSERT_TRUE(store.Flush()) << store.flushProblem();
  }

  // From the splash, which starts the ad stand-in, then on to the juice map played last.
  json Run(double seconds, const std::string& input = "") {
    const fs::path dump = dir / "state.json";
    std::string args = "--headless --maps-dir " + std::string(FRESHSTAND_MAPS_DIR) + " --seconds " +
                       std::to_string(seconds) + " --seed 4 --data-dir " + (dir / "data").string() +
                       " --dump-state " + dump.string();
    if (!input.empty()) {
      const fs::path script = dir / "input.json";
      std::ofstream(script) << input;
      args += " --input " + script.string();
    }
    const testing::RunResult r = testing::RunGame(args);
    EXPECT_EQ(r.status, 0) << r.err;
    return json::parse(testing::ReadFile(dump));
  }

  // How many of the spots' pads are shown.
  static int ShownPads(const json& roots, const char* spot) {
    int shown = 0;
    for (const char* pad : {"CashPad", "GlovesPad", "RiderPad", "MovingItemPad"}) {
      const json* e = FindEntity(roots, std::string("Reserved/") + spot + "/" + pad);
      if (e && Active(*e)) ++shown;
    }
    return shown;
  }

  static bool Shown(const json& roots, const std::string& path) {
    const json* e = FindEntity(roots, path);
    EXPECT_NE(e, nullptr) << path;
    return e && Active(*e);
  }

  testing::TempFolder dir{"juice-boosts"};
};

TEST_F(JuiceMapBoosts, AtStep27ThePadsAppearAndTheOneUnderTheCharacterOpensItsOffer) {
  SaveAtStep(27);
  const json roots = Run(40)["world"]["roots"];
  EXPECT_EQ(ShownPads(roots, "BoostPadSpot1") + ShownPads(roots, "BoostPadSpot3"), 1)
      << "a cash or gloves pad";
  EXPECT_EQ(ShownPads(roots, "BoostPadSpot2"), 1) << "a rider or moving-item pad";
  const bool rider = Shown(roots, "Reserved/BoostPadSpot2/RiderPad");
  EXPECT_EQ(Shown(roots, "CanvasUI/Boosts/IAPRiderPanel"), rider);
  EXPECT_EQ(Shown(roots, "CanvasUI/Boosts/IAPMovingItemPanel"), !rider);
}

TEST_F(JuiceMapBoosts, TheWatchButtonStartsTheBoostAndItsCountdown) {
  SaveAtStep(27);
  // The watch button sits 130 reference pixels below the screen's centre (1280 x 720 headless);
  // the pad appears about 30 s after the map starts, a few seconds after the splash.
  std::string taps;
  for (int t = 36; t <= 44; ++t)
    taps +=
        std::string(taps.empty() ? "" : ", ") + "{ \"t\": " + std::to_string(t) + ", \"tap\": [640, 447] }";
  const json roots = Run(46, "{ \"events\": [" + taps + "] }")["world"]["roots"];
  EXPECT_TRUE(Shown(roots, "CanvasUI/Boosts/WheelsTimer"));
  EXPECT_FALSE(Shown(roots, "CanvasUI/Boosts/IAPRiderPanel"));
  EXPECT_FALSE(Shown(roots, "CanvasUI/Boosts/IAPMovingItemPanel"));
  EXPECT_EQ(ShownPads(roots, "BoostPadSpot2"), 0) << "the pad is taken while its boost runs";
  EXPECT_TRUE(Shown(roots, "Player/RiderLook") || Shown(roots, "Player/CarpetLook"));
}

}  // namespace
}  // namespace freshstand
