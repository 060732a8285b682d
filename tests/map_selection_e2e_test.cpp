// The map selection played from outside on the real maps: the juice map at
// its last step opens the map panel in tutorial mode, a tap on the
// ice-cream parlour and on "Play" loads the placeholder after its loading
// screen, and from there the map button, the juice bar and "Play" bring the
// juice map back at once with its progress.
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
using testing::StoredInt;

// Taps in pixels of the 1280x720 headless screen (the HUD's 1920x1080 at 2/3).
constexpr const char* kChooseIceCream = R"({ "events": [
    { "t": 0.5, "tap": [640, 390] },
    { "t": 1.5, "tap": [640, 520] } ] })";
constexpr const char* kBackToTheJuiceBar = R"({ "events": [
    { "t": 0.5, "tap": [1221, 132] },
    { "t": 1.0, "tap": [333, 387] },
    { "t": 1.5, "tap": [640, 520] } ] })";

class MapSelectionPlayed : public ::testing::Test {
 protected:
  MapSelectionPlayed() {
    PrefStore store(dir / "data");
    store.SetInt("_LastMapPlay", 1);
    store.SetInt("currentStepNumberJuiceMap", 30);
    for (const char* done : {"FirstAdJuiceMap", "AppRatingJuiceMap", "FreeRiderJuiceMap"})
      store.SetInt(done, 1);
    store.SetInt("Cash", 1234);
    store.Flush();
  }
  json Run(int map, double seconds, const char* input) {
    const fs::path script = dir / "input.json";
    std::ofstream(script) << input;
    const fs::path dump = dir / "state.json";
    const testing::RunResult r = testing::RunGame(
        "--headless --map " + std::to_string(map) + " --maps-dir " + std::string(FRESHSTAND_MAPS_DIR) +
        " --seconds " + std::to_string(seconds) + " --data-dir " + (dir / "data").string() + " --input " +
        script.string() + " --dump-state " + dump.string());
    EXPECT_EQ(r.status, 0) << r.err;
    return json::parse(testing::ReadFile(dump));
  }

  testing::TempFolder dir{"mapselect"};
};

TEST_F(MapSelectionPlayed, TheJuiceMapLeadsToTheIceCreamParlourAndBackWithItsProgress) {
  const json there = Run(1, 7.5, kChooseIceCream);
  EXPECT_EQ(there["world"]["scene"], "IceCreamMap");
  EXPECT_EQ(StoredInt(there["store"], "MapTutorialJuiceMap"), 1);
  const int step = StoredInt(there["store"], "currentStepNumberJuiceMap");
  EXPECT_GE(step, 30);

  const json back = Run(2, 2.0, kBackToTheJuiceBar);
  EXPECT_EQ(back["world"]["scene"], "JuiceMap");
  EXPECT_EQ(StoredInt(back["store"], "currentStepNumberJuiceMap"), step);
  EXPECT_EQ(StoredInt(back["store"], "Cash"), StoredInt(there["store"], "Cash"));
}

}  // namespace
}  // namespace freshstand
