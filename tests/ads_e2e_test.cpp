// The ads played from outside: the program starts on the splash with a juice
// map past step 17, the first interstitial comes and goes by itself, the
// scripted window focus goes away and comes back and an app-open ad follows,
// and the run ends on time: no ad holds a headless run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/store/pref_store.hpp"
#include "program_runner.hpp"
#include "temp_folder.hpp"

namespace freshstand {
namespace {

TEST(AdsPlayed, AnInterstitialAndAnAppOpenAdComeAndGoInAHeadlessRun) {
  testing::TempFolder dir("adsrun");
  {
    PrefStore store(dir / "data");
    store.SetInt("_LastMapPlay", 1);
    store.SetInt("currentStepNumberJuiceMap", 18);
    store.Flush();
  }
  std::ofstream(dir / "input.json")
      << R"({ "events": [ { "t": 14, "focus": false }, { "t": 14.5, "focus": true } ] })";
  const testing::RunResult r = testing::RunGame(
      "--headless --verbose --seconds 25 --maps-dir " + std::string(FRESHSTAND_MAPS_DIR) + " --data-dir " +
      (dir / "data").string() + " --input " + (dir / "input.json").string());
  ASSERT_EQ(r.status, 0) << r.err;
  for (const char* line :
       {"Adapter: OfflineAdNetwork is initialized.", "Showing banner view.", "Showing interstitial ad.",
        "Interstitial ad full screen content closed.", "App State changed to : Background",
        "App State changed to : Foreground", "Showing app open ad.",
        "App open ad full screen content closed.", "Loading app open ad 1."})
    EXPECT_NE(r.err.find(line), std::string::npos) << line;
}

}  // namespace
}  // namespace freshstand
