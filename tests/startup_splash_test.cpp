// The splash: it waits for remote configuration, half a second of real time
// later fills its bar in a hundred frames ("Loading 1 %" ... "Loading 100 %")
// and loads the map played last, the juice map on the very first start.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "core/global_data.hpp"
#include "core/startup/remote_config_gate.hpp"
#include "core/startup/splash_screen.hpp"
#include "map_runtime_scenes.hpp"
#include "platform/hud/hud_widgets.hpp"

namespace freshstand {
namespace {

using testing::MapRuntime;
using testing::MapText;

// Plays a small splash map through MapRuntime and checks frame by frame when it shows the bar and
// where it goes next. SplashMap writes that map as text, with the kind of bar and the wait limit
// filled in. A test calls Open first, since that replaces the runtime and its store, then sets any
// stored values and the RemoteConfigGate, and loads scene 0 last. From there it advances frames
// and reads the scene index, the label and the bar.
std::string SplashMap(const std::string& bar, float timeout = 10.f) {
  return MapText("Splash", R"(
    { "name": "Canvas", "components": { "Canvas": {} }, "children": [
        { "name": "Bar", "active": false, "components": { "HudSlider": {} } },
        { "name": "Text", "components": { "HudText": { "text": "Loading 0 %" } } } ] },
    { "name": "Splash", "components": { "SplashScreen": {
        "LoadingBarSlider": "Canvas/Bar", "LoadingText": "Canvas/Text",
        "_LoadingBar": ")" + bar +
                               R"(", "remoteConfigTimeout": )" + std::to_string(timeout) + " } } }");
}

class SplashTest : public ::testing::Test {
 protected:
  void Open(const std::string& splash) {
    rt.reset();  // its bindings go before the next one's are made
    // Position in this list is the scene index: 0 is the splash, 1 to 3 are the maps that a stored
    // last map can name.
    rt = std::make_unique<MapRuntime>(std::vector<std::string>{
        splash, MapText("JuiceMap", R"({ "name": "Juice" })"),
        MapText("IceCreamMap", R"({ "name": "IceCream" })"), MapText("FruitMap", R"({ "name": "Fruit" })")});
  }
  HudText& Text() const { return *rt->world.FindPath("Canvas/Text")->GetComponent<HudText>(); }
  Entity& Bar() const { return *rt->world.FindPath("Canvas/Bar"); }
  SplashScreen& Splash() const { return *rt->world.FindPath("Splash")->GetComponent<SplashScreen>(); }
  int Scene() const { return rt->scenes.activeSceneIndex(); }

  std::unique_ptr<MapRuntime> rt;
};

TEST_F(SplashTest, TakesHalfASecondPlusAHundredFramesAndLoadsTheMapPlayedLast) {
  enum class Go { NoService, Completed, Failed, DirectCall };
  struct Case {
    const char* name;
    Go go;
    int lastMap;  // 0: the very first start
    double timeScale;
    int expectedMap;
    int problems;
  };
  // At time scale 0.25 a half-second wait in game time would last 2 real seconds, so the third
  // case shows that the delay ignores the scale. Map 7 is out of range and falls back to map 1
  // with one logged problem.
  const Case cases[] = {
      {"first start, no remote configuration", Go::NoService, 0, 1.0, 1, 0},
      {"after playing map 2, fetch completed", Go::Completed, 2, 1.0, 2, 0},
      {"fetch failed, game slowed down", Go::Failed, 3, 0.25, 3, 0},
      {"remote configuration calls OnStart", Go::DirectCall, 2, 1.0, 2, 0},
      {"stored map names no map", Go::Completed, 7, 1.0, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open(SplashMap("Slider"));
    if (c.lastMap != 0) {
      rt->store.SetInt("FirstTime", 1);
      GlobalData::SetLastMapPlay(c.lastMap);
    }
    // Begun before the load so that the splash finds a fetch pending when it starts.
    if (c.go != Go::NoService) RemoteConfigGate::Begin();
    ASSERT_TRUE(rt->Load(0));
    rt->world.time().timeScale = c.timeScale;

    if (c.go != Go::NoService) {
      rt->Frames(30);
      EXPECT_EQ(Scene(), 0);
      EXPECT_FALSE(Bar().activeSelf()) << "the bar waits for remote configuration";
      EXPECT_EQ(Text().text, "Loading 0 %");
      if (c.go == Go::DirectCall) Splash().OnStart();
      if (c.go == Go::Completed) RemoteConfigGate::Finish(RemoteConfigResult::Completed);
      if (c.go == Go::Failed) RemoteConfigGate::Finish(RemoteConfigResult::Failed);
    }
    const double finishedAt = rt->world.time().unscaledTime;

    std::int64_t firstRaise = -1;
    std::int64_t lastRaise = -1;
    double firstRaiseAt = 0;
    // The five-second limit ends the loop if the splash gets stuck, and the checks below then
    // fail.
    while (Scene() == 0 && rt->world.time().unscaledTime < finishedAt + 5) {
      rt->Frames(1);
      if (Scene() != 0) break;
      if (firstRaise < 0 && Text().text == "Loading 1 %") {
        firstRaise = rt->world.time().frameCount;
        firstRaiseAt = rt->world.time().unscaledTime;
        EXPECT_TRUE(Bar().activeSelf());
        EXPECT_NEAR(Bar().GetComponent<HudSlider>()->value(), 0.01f, 1e-6f);
      }
      if (lastRaise < 0 && Text().text == "Loading 100 %") lastRaise = rt->world.time().frameCount;
    }
    ASSERT_GE(firstRaise, 0);
    // Frames come in whole steps, so the first raise may miss the exact delay by up to one frame;
    // the extra hundredth absorbs rounding.
    EXPECT_NEAR(firstRaiseAt - finishedAt, SplashScreen::kBarDelaySeconds, MapRuntime::kFrame * 1.01);
    // With the first raise in frame F, the label reads 100 % in F + 99 and the map is active in F
    // + 100.
    EXPECT_EQ(rt->world.time().frameCount - firstRaise, 100) << "one hundredth per frame";
    EXPECT_EQ(lastRaise, firstRaise + 99);
    EXPECT_EQ(Scene(), c.expectedMap);
    EXPECT_EQ(rt->store.GetInt("FirstTime"), 1);
    // The fallback does not rewrite the stored value: 7 stays 7, while after a first start the
    // last map reads 1.
    EXPECT_EQ(GlobalData::LastMapPlay(), c.lastMap == 0 ? 1 : c.lastMap);
    EXPECT_EQ(static_cast<int>(rt->problems.size()), c.problems) << ::testing::PrintToString(rt->problems);
  }
}

TEST_F(SplashTest, WithAnImageBarTheSplashNeverLeaves) {
  Open(SplashMap("Image"));
  ASSERT_TRUE(rt->Load(0));
  rt->RunFor(10);
  EXPECT_EQ(Scene(), 0);
  EXPECT_TRUE(Splash().started());
  EXPECT_FALSE(Bar().activeSelf());
  EXPECT_EQ(Text().text, "Loading 0 %");
}

TEST_F(SplashTest, AFetchThatNeverFinishesIsWaitedForUpToItsTimeout) {
  struct Case {
    float timeout;
    bool leaves;
  };
  // A timeout of 0 means no limit, so that splash goes on waiting.
  for (const Case c : {Case{2.f, true}, Case{0.f, false}}) {
    SCOPED_TRACE("timeout " + std::to_string(c.timeout));
    Open(SplashMap("Slider", c.timeout));
    RemoteConfigGate::Begin();
    ASSERT_TRUE(rt->Load(0));
    rt->RunFor(1.9);
    EXPECT_FALSE(Splash().started());
    // 1.9 + 0.2 = 2.1 seconds passes the 2-second timeout; the bar delay and 101 frames follow,
    // one hundred raises and one more to change scene.
    rt->RunFor(0.2 + SplashScreen::kBarDelaySeconds + 101 * MapRuntime::kFrame);
    EXPECT_EQ(Scene(), c.leaves ? 1 : 0);
    EXPECT_THAT(rt->problems, ::testing::SizeIs(c.leaves ? 1 : 0));
    rt->RunFor(20);
    EXPECT_EQ(Scene(), c.leaves ? 1 : 0);
  }
}

}  // namespace
}  // namespace freshstand
