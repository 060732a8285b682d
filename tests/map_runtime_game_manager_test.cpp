// The map manager's schedule: the interstitial countdown and its HUD timer,
// the first interstitial, the rating prompt and map-selection flag of the
// juice map, the free moving-item offer, and the remote interstitial interval.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/global_data.hpp"
#include "core/map/game_manager.hpp"
#include "core/review_prompt.hpp"
#include "map_runtime_scenes.hpp"
#include "platform/hud/hud_widgets.hpp"
#include "recording_ads.hpp"

namespace freshstand {
namespace {

using testing::MapRuntime;
using testing::MapText;

// Stands in for the rating prompt and counts requests. Awake publishes it as Instance, so code
// that goes through that pointer reaches this one.
class CountingReview final : public ReviewPrompt {
 public:
  int requests = 0;
  void Awake() override { Instance = this; }
  void RateAndReview() override { ++requests; }
};

// The position is the map index passed to Load, so the order must match the list given to rt. The
// names also end the store keys, as in FirstAdJuiceMap.
const char* const kMapNames[] = {"Splash", "JuiceMap", "IceCreamMap", "FruitMap"};

std::string ManagedMap(const char* name) {
  // The timer and the offer panel start inactive, so finding either one active means the manager
  // opened it. The schedule is 60 seconds between interstitials, with the timer shown for the last
  // 5.
  return MapText(name, R"(
    { "name": "MapManager", "components": {
        "InstanceManager": { "uIManager": ".", "storeManager": "." },
        "StoreManager": {},
        "GameManager": { "AdsTimeInSec": 60, "TimeForIndicateInterAds": 5 },
        "DataHandler": {},
        "MapHud": { "IndicateInterTimerText": "CanvasUI/Timer", "FreeMovingItemPanel": "CanvasUI/FreeMovingItemPanel" } } },
    { "name": "CanvasUI", "components": { "Canvas": {} }, "children": [
        { "name": "Timer", "active": false, "components": { "HudText": {} } },
        { "name": "FreeMovingItemPanel", "active": false, "components": { "HudPanel": {} } } ] })");
}

// The three maps behind a splash, an ad manager and a review prompt that survive map changes.
class GameManagerTest : public ::testing::Test {
 protected:
  GameManagerTest() {
    ads = &rt.world.CreateEntity("Ads").AddComponent<RecordingAdsManager>();
    review = &rt.world.CreateEntity("Review").AddComponent<CountingReview>();
  }
  int Ratings() const { return review->requests; }

  // Loads map `index` with its tutorial at `step`.
  void Enter(int index, int step) {
    // The step is written before the load, so it is already in the store when the map's manager
    // starts.
    GlobalData::SetCurrentStepNumber(kMapNames[index], step);
    ASSERT_TRUE(rt.Load(index));
  }
  int Flag(const char* key, int index) const {
    return static_cast<int>(rt.store.GetInt(std::string(key) + kMapNames[index]));
  }
  // Looked up anew on each call because loading a map replaces its entities. It needs a managed
  // map to be loaded; the splash has no timer.
  HudText& Timer() const { return *rt.world.FindPath("CanvasUI/Timer")->GetComponent<HudText>(); }
  Entity& FreePanel() const { return *rt.world.FindPath("CanvasUI/FreeMovingItemPanel"); }

  MapRuntime rt{
      {MapText("Splash", ""), ManagedMap("JuiceMap"), ManagedMap("IceCreamMap"), ManagedMap("FruitMap")}};
  RecordingAdsManager* ads = nullptr;
  CountingReview* review = nullptr;
};

TEST_F(GameManagerTest, CountdownShowsFiveToZeroAndHidesWhenTheInterstitialStarts) {
  // With the flag already set, the extra first interstitial stays away, and the one that ends the
  // loop is due to the countdown alone.
  rt.store.SetInt("FirstAdJuiceMap", 1);
  Enter(1, 18);

  std::vector<std::string> shown;
  double firstShownAt = -1;
  // The limit of 70 seconds ends the loop if no interstitial ever comes.
  while (ads->calls().showInterstitial == 0 && rt.world.time().time < 70) {
    rt.Frames(1);
    if (!Timer().entity().activeSelf()) continue;
    if (firstShownAt < 0) firstShownAt = rt.world.time().time;
    // Repeats from frame to frame are dropped, so each number is listed once, in the order shown.
    if (shown.empty() || shown.back() != Timer().text) shown.push_back(Timer().text);
  }

  EXPECT_THAT(shown, ::testing::ElementsAre("5", "4", "3", "2", "1", "0"));
  // 60 - 5 = 55 seconds; the tolerance of one and a half frames allows for the frame in which the
  // change falls.
  EXPECT_NEAR(firstShownAt, 55.0, MapRuntime::kFrame * 1.5);
  EXPECT_EQ(ads->calls().showInterstitial, 1);
  EXPECT_NEAR(rt.world.time().time, 60.0, MapRuntime::kFrame * 1.5);
  EXPECT_FALSE(Timer().entity().activeSelf()) << "hidden when the interstitial starts";
  EXPECT_NEAR(GameManager::instance->TempAdsTimeInSec, 60.f, 0.01f) << "the countdown starts again";
}

TEST_F(GameManagerTest, FirstInterstitialFollowsFiveSecondsLaterExactlyOnce) {
  Enter(1, 18);
  rt.Frames(1);
  EXPECT_EQ(Flag("FirstAd", 1), 1);

  // Together with the frame above this stays just short of five seconds, and the next 0.2 goes
  // past it.
  rt.RunFor(4.9);
  EXPECT_EQ(ads->calls().showInterstitial, 0);
  rt.RunFor(0.2);
  EXPECT_EQ(ads->calls().showInterstitial, 1);
  rt.RunFor(40);
  EXPECT_EQ(ads->calls().showInterstitial, 1) << "the 60 s countdown runs from the frame after the flag";

  // A later load of the map only counts down again.
  ASSERT_TRUE(rt.Load(1));
  // Thirty seconds would reveal a repeated first interstitial, yet stay short of the 60-second
  // countdown.
  rt.RunFor(30);
  EXPECT_EQ(ads->calls().showInterstitial, 1);
}

TEST_F(GameManagerTest, FirstInterstitialIsLostWhenTheMapUnloadsFirstButItsFlagStays) {
  Enter(1, 18);
  rt.RunFor(2);
  // The map is left 2 seconds into the 5-second wait, which must end with it. The flag was written
  // when the wait began, so no later visit makes up for the lost one.
  ASSERT_TRUE(rt.Load(3));
  rt.RunFor(10);
  EXPECT_EQ(ads->calls().showInterstitial, 0);
  EXPECT_EQ(Flag("FirstAd", 1), 1);
}

TEST_F(GameManagerTest, FirstInterstitialWaitsForEachMapsTutorialStep) {
  struct Case {
    int map;
    int step;
    bool due;
  };
  // The juice map is due from step 18 and the ice cream map from step 13; the fruit map has no
  // first interstitial, even at step 99.
  const Case cases[] = {{1, 17, false}, {1, 18, true}, {2, 12, false}, {2, 13, true}, {3, 99, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE("map " + std::to_string(c.map) + " step " + std::to_string(c.step));
    const int before = ads->calls().showInterstitial;
    Enter(c.map, c.step);
    rt.RunFor(5.5);
    EXPECT_EQ(Flag("FirstAd", c.map), c.due ? 1 : 0);
    EXPECT_EQ(ads->calls().showInterstitial - before, c.due ? 1 : 0);
    // Clears steps and flags, so the next row finds its map as if never visited.
    rt.store.DeleteAll();
  }
}

TEST_F(GameManagerTest, OnlyTheJuiceMapAsksForARatingAndFlagsTheMapTutorial) {
  struct Case {
    int map;
    int step;
    int ratings;
    int mapTutorial;
  };
  // The rating needs step 18. The map tutorial flag needs more: it is still unset at 18 and set at
  // 30.
  const Case cases[] = {{1, 17, 0, 0}, {1, 18, 1, 0}, {1, 30, 1, 1}, {2, 13, 0, 0},
                        {2, 40, 0, 0}, {3, 18, 0, 0}, {3, 40, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE("map " + std::to_string(c.map) + " step " + std::to_string(c.step));
    const int before = Ratings();
    Enter(c.map, c.step);
    rt.RunFor(1);
    ASSERT_TRUE(rt.Load(c.map));  // a second visit asks no more
    rt.RunFor(1);
    EXPECT_EQ(Ratings() - before, c.ratings);
    EXPECT_EQ(Flag("AppRating", c.map), c.ratings);
    EXPECT_EQ(Flag("MapTutorial", c.map), c.mapTutorial);
    rt.store.DeleteAll();
  }
}

TEST_F(GameManagerTest, FreeMovingItemOfferOpensFifteenSecondsAfterStepTwentySixOncePerMap) {
  Enter(2, 26);
  // 14.9 and then 15.1 seconds bracket the 15-second wait.
  rt.RunFor(14.9);
  EXPECT_FALSE(FreePanel().activeSelf());
  rt.RunFor(0.2);
  EXPECT_TRUE(FreePanel().activeSelf());
  EXPECT_EQ(Flag("FreeRider", 2), 1);

  ASSERT_TRUE(rt.Load(2));
  rt.RunFor(20);
  EXPECT_FALSE(FreePanel().activeSelf()) << "offered once per map";

  Enter(3, 25);
  rt.RunFor(20);
  EXPECT_FALSE(FreePanel().activeSelf()) << "not before step 26";
  EXPECT_EQ(Flag("FreeRider", 3), 0);
}

TEST_F(GameManagerTest, RemoteIntervalReplacesTheConfiguredOne) {
  struct Case {
    int remote;
    float interval;
    int builtInRequests;
  };
  // A remote value of 0 keeps the configured 60 seconds and expects one request for an
  // interstitial; 30 replaces the interval and expects none.
  const Case cases[] = {{0, 60.f, 1}, {30, 30.f, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE("remote Ad_Time " + std::to_string(c.remote));
    GlobalData::SetInterstitialAdTime(c.remote);
    const int before = ads->calls().requestInterstitial;
    Enter(1, 0);
    // After a single frame the countdown must still hold the full interval, so that frame sets it
    // without taking any time off.
    rt.Frames(1);
    EXPECT_FLOAT_EQ(GameManager::instance->AdsTimeInSec, c.interval);
    EXPECT_FLOAT_EQ(GameManager::instance->TempAdsTimeInSec, c.interval);
    EXPECT_EQ(ads->calls().requestInterstitial - before, c.builtInRequests);
  }
}

TEST_F(GameManagerTest, WithoutAnAdManagerTheScheduleRunsAndShowsNothing) {
  rt.world.Destroy(ads->entity());
  // The frame lets the destruction take effect, so instance is null before the map loads.
  rt.Frames(1);
  ASSERT_FALSE(AdsManager::instance);
  rt.store.SetInt("FirstAdJuiceMap", 1);
  Enter(1, 18);
  // The countdown reaches zero at 60 seconds, starts again, and has lost one second by 61, leaving
  // 59.
  rt.RunFor(61);
  EXPECT_FALSE(Timer().entity().activeSelf());
  EXPECT_NEAR(GameManager::instance->TempAdsTimeInSec, 59.f, 0.1f) << "the countdown went round once";
}

}  // namespace
}  // namespace freshstand
