// The ad mediation over the offline network: rewarded ads grant only when
// watched to the end and reach the owner of their purpose once, every failure
// of the network leaves the game running with nothing granted, interstitials
// pause the game and load the next, app-open ads follow the foreground.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "core/helper_enums.hpp"
#include "core/map/game_manager.hpp"
#include "map_runtime_scenes.hpp"
#include "platform/hud/hud_widgets.hpp"
#include "services/mediation_manager.hpp"
#include "services_rig.hpp"

namespace freshstand {
namespace {

using testing::LogCapture;
using testing::ServicesRig;
using Purpose = Helper::AdsTypes;

constexpr std::array<Purpose, 11> kPurposes{
    Purpose::Money,          Purpose::IAPRider,          Purpose::IAPMovingObject, Purpose::HireWorker,
    Purpose::WorkerCapacity, Purpose::WorkerMoveSpeed,   Purpose::PlayerCapacity,  Purpose::PlayerMoveSpeed,
    Purpose::PlayerProfit,   Purpose::IAPPlayerCapacity, Purpose::OfflineReward2X};

// The owners of every purpose: each counts the rewards it was given.
class RewardOwners : public Component {
 public:
  std::string_view TypeName() const override { return "RewardOwners"; }
  void Own(AdsManager& ads) {
    for (Purpose p : kPurposes) ads.SetRewardOwner(p, *this, [this, p] { ++granted[static_cast<int>(p)]; });
  }
  int total() const {
    int n = 0;
    for (int g : granted) n += g;
    return n;
  }
  std::array<int, kPurposes.size()> granted{};
};

// The services, the mediation with its six units and cover panel, and owners for every purpose.
class Mediation {
 public:
  explicit Mediation(std::function<void(AdNetwork&, MediationManager&)> before = {}) {
    network().Configure(AdNetworkSettings{1.0, 0.5, 3.0, 4.0, 5.0, 3.0});
    Entity& root = rig.world.CreateEntity("Ads");
    cover = &rig.world.CreateEntity("AppOpenPanel", &root);
    cover->SetActive(false);
    ads = &root.AddComponent<MediationManager>();
    ads->AppOpenPanel = cover;
    ads->_AdoptiveBannerAdUnitId = "banner";
    ads->_InterstitialAdUnitId = "inter";
    ads->_RewardedAdUnitId = "rewarded";
    ads->_AppOpenAdUnitId_1 = "open-1";
    ads->_AppOpenAdUnitId_2 = "open-2";
    ads->_AppOpenAdUnitId_3 = "open-3";
    owners = &rig.world.CreateEntity("Owners").AddComponent<RewardOwners>();
    owners->Own(*ads);
    if (before) before(network(), *ads);
    Run(1.0);  // started, and every first load answered
  }
  AdNetwork& network() { return rig.services.ads(); }
  // Frames of real time (the game's time stands still under a full-screen ad).
  void Run(double seconds) { rig.Frames(static_cast<int>(seconds * 60 + 0.5)); }
  void AskForReward(Purpose purpose) {
    ads->Type = purpose;
    ads->ShowRewardedAd();
  }
  int Granted(Purpose p) const { return owners->granted[static_cast<int>(p)]; }
  double timeScale() { return rig.world.time().timeScale; }

  LogCapture log;
  ServicesRig rig;
  Entity* cover = nullptr;
  MediationManager* ads = nullptr;
  RewardOwners* owners = nullptr;
};

TEST(Mediation, ARewardedAdGrantsOnlyWhenWatchedToTheEnd) {
  struct Case {
    const char* name;
    double closeAfter;  // seconds after it opened; < 0 lets it run out
    int granted;
  };
  const Case cases[] = {
      {"watched to the end", -1, 1}, {"closed at once", 0.1, 0}, {"closed near the end", 4.8, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Mediation m;
    m.AskForReward(Purpose::HireWorker);
    m.Run(0.05);
    ASSERT_NE(m.network().showing(), nullptr) << "the rewarded panel is up";
    EXPECT_EQ(m.timeScale(), 0) << "the game waits under the ad";
    if (c.closeAfter >= 0) {
      m.Run(c.closeAfter);
      m.network().CloseShowing();
    }
    m.Run(6.0);
    EXPECT_EQ(m.network().showing(), nullptr);
    EXPECT_EQ(m.Granted(Purpose::HireWorker), c.granted);
    EXPECT_EQ(m.owners->total(), c.granted) << "no other purpose is granted";
    EXPECT_EQ(m.timeScale(), 1);
    EXPECT_EQ(m.log.Count("Rewarded ad full screen content closed."), 1);
    EXPECT_EQ(m.log.Count("Rewarded ad granted a reward: 1 Reward"), c.granted);
    EXPECT_EQ(m.network().loads(AdFormat::Rewarded), 2) << "the next rewarded ad loads after the close";
  }
}

TEST(Mediation, TheRewardFollowsAFifteenHundredthsDelayInRealTime) {
  Mediation m;
  m.AskForReward(Purpose::WorkerCapacity);
  m.Run(5.05);  // the countdown runs out: the reward is reported
  ASSERT_EQ(m.log.Count("Rewarded ad granted a reward"), 1);
  EXPECT_EQ(m.Granted(Purpose::WorkerCapacity), 0);
  m.Run(0.2);
  EXPECT_EQ(m.Granted(Purpose::WorkerCapacity), 1);
  EXPECT_EQ(m.log.Count("rewarded Type WorkerCapacity"), 1);
}

TEST(Mediation, EveryPurposeReachesItsOwnerOnce) {
  Mediation m;
  for (Purpose p : kPurposes) {
    SCOPED_TRACE(std::string(EnumName(p)));
    const auto before = m.owners->granted;
    m.AskForReward(p);
    m.Run(6.0);  // watched, closed, dispatched, the next one loaded
    const int expected = p == Purpose::PlayerProfit ? 0 : 1;  // profit has no rewarded level
    EXPECT_EQ(m.Granted(p) - before[static_cast<int>(p)], expected);
    EXPECT_EQ(m.owners->total(), [&] {
      int n = 0;
      for (int g : before) n += g;
      return n + expected;
    }()) << "only this purpose's owner";
  }
}

TEST(Mediation, ThePurposeIsTheOneTheAdWasShownFor) {
  Mediation m;
  m.AskForReward(Purpose::PlayerCapacity);
  m.Run(1.0);
  m.ads->Type = Purpose::Money;  // a later caller's purpose while the ad runs
  m.Run(5.0);
  EXPECT_EQ(m.Granted(Purpose::PlayerCapacity), 1);
  EXPECT_EQ(m.Granted(Purpose::Money), 0);
}

// Each way the network can fail: the game goes on, nothing is granted, and
// once the network works again the next request grants exactly once.
TEST(Mediation, FailuresGrantNothingAndTheNextWorkingAdGrantsOnce) {
  struct Case {
    const char* name;
    AdFault fault;
    const char* line;  // the log line that says what happened
  };
  const Case cases[] = {
      {"no fill", AdFault::NoFill, "Rewarded ad failed to load an ad with error : No fill."},
      {"timeout", AdFault::Timeout, "Rewarded ad failed to load an ad with error : Request timed out."},
      {"empty answer", AdFault::EmptyAnswer,
       "Unexpected error: Rewarded load event fired with null ad and null error."},
      {"show fails", AdFault::ShowFails,
       "Rewarded ad failed to open full screen content with error : The ad failed to open full screen "
       "content."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Mediation m(
        [&](AdNetwork& network, MediationManager&) { network.SetFault(AdFormat::Rewarded, c.fault); });
    m.Run(3.0);  // the timeout runs out too
    m.AskForReward(Purpose::PlayerMoveSpeed);
    m.Run(4.0);
    EXPECT_EQ(m.network().showing(), nullptr);
    EXPECT_EQ(m.timeScale(), 1) << "the game goes on";
    EXPECT_GE(m.log.Count(c.line), 1);
    EXPECT_EQ(m.owners->total(), 0);

    m.network().SetFault(AdFormat::Rewarded, AdFault::None);
    m.AskForReward(Purpose::PlayerMoveSpeed);  // not ready: asks for a new one
    m.Run(1.0);
    m.AskForReward(Purpose::PlayerMoveSpeed);
    m.Run(6.0);
    EXPECT_EQ(m.Granted(Purpose::PlayerMoveSpeed), 1);
    EXPECT_EQ(m.owners->total(), 1);
  }
}

TEST(Mediation, WithoutFillEveryFormatSaysSoAndTheGameGoesOn) {
  Mediation m([](AdNetwork& network, MediationManager&) { network.SetFault(AdFault::NoFill); });
  m.ads->RequestInterstitialAd();
  m.Run(1.0);
  m.ads->ShowBannerAd();
  m.ads->ShowInteresAd();
  m.AskForReward(Purpose::Money);
  m.ads->OnAppStateChanged(AppState::Foreground);
  m.Run(2.0);
  for (const char* line :
       {"Banner view failed to load an ad with error : No fill.",
        "Interstitial ad failed to load an ad with error : No fill.",
        "Rewarded ad failed to load an ad with error : No fill.",
        "App open ad failed to load an ad with error : No fill.", "Interstitial ad is not ready yet.",
        "Rewarded ad is not ready yet.", "App open ad is not ready yet."})
    EXPECT_GE(m.log.Count(line), 1) << line;
  EXPECT_FALSE(m.network().bannerShown());
  EXPECT_EQ(m.network().showing(), nullptr);
  EXPECT_FALSE(m.cover->activeSelf());
  EXPECT_EQ(m.timeScale(), 1);
  EXPECT_EQ(m.owners->total(), 0);
}

TEST(Mediation, TappingTwiceWithoutALoadedAdStartsTwoLoadsAndGrantsNothing) {
  Mediation m(
      [](AdNetwork& network, MediationManager&) { network.SetFault(AdFormat::Rewarded, AdFault::NoFill); });
  const int loads = m.network().loads(AdFormat::Rewarded);
  m.AskForReward(Purpose::HireWorker);
  m.AskForReward(Purpose::HireWorker);
  m.Run(1.0);
  EXPECT_EQ(m.log.Count("Rewarded ad is not ready yet."), 2);
  EXPECT_EQ(m.network().loads(AdFormat::Rewarded), loads + 2);
  EXPECT_EQ(m.owners->total(), 0);
}

TEST(Mediation, ClosingARewardedAdPushesAnImminentInterstitialBack) {
  struct Case {
    float countdown;
    float after;
  };
  for (const Case& c : {Case{10.f, 25.f}, Case{15.f, 30.f}, Case{20.f, 20.f}}) {
    SCOPED_TRACE(c.countdown);
    Mediation m;
    GameManager& map = m.rig.world.CreateEntity("MapManager").AddComponent<GameManager>();
    m.Run(0.1);
    map.TempAdsTimeInSec = c.countdown;
    m.AskForReward(Purpose::Money);
    m.Run(0.5);
    m.network().CloseShowing();
    EXPECT_FLOAT_EQ(map.TempAdsTimeInSec, c.after);
  }
}

TEST(Mediation, AnInterstitialPausesTheGameEndsByItselfAndTheNextLoadsWithTheSameUnit) {
  Mediation m;
  m.ads->RequestInterstitialAd("remote-7");
  m.Run(1.0);
  EXPECT_EQ(m.log.Count("Loading interstitial ad.  remote-7"), 1);
  m.ads->ShowInteresAd();
  m.Run(0.1);
  EXPECT_EQ(m.timeScale(), 0);
  EXPECT_EQ(m.log.Count("Interstitial ad full screen content opened."), 1);
  EXPECT_EQ(m.log.Count("Interstitial ad paid 1500 USD."), 1);
  m.Run(4.0);
  EXPECT_EQ(m.network().showing(), nullptr);
  EXPECT_EQ(m.timeScale(), 1);
  EXPECT_EQ(m.log.Count("Interstitial ad full screen content closed."), 1);
  EXPECT_EQ(m.log.Count("Loading interstitial ad.  remote-7"), 2) << "the closed ad's unit again";

  m.Run(1.0);
  m.network().SetFault(AdFormat::Interstitial, AdFault::NoFill);
  m.ads->RequestInterstitialAd();
  m.Run(1.0);
  m.ads->ShowInteresAd();
  EXPECT_EQ(m.log.Count("Interstitial ad is not ready yet."), 1);
  EXPECT_EQ(m.log.Count("Loading interstitial ad."), 4) << "a failed show loads with the built-in unit";
  EXPECT_EQ(m.timeScale(), 1);
}

TEST(Mediation, ThePanelsButtonsReportAClickAndEndTheAdEarly) {
  Mediation m;
  m.AskForReward(Purpose::IAPRider);
  m.Run(0.1);
  Entity* panel = m.rig.world.FindRoot("AdPanel");
  ASSERT_NE(panel, nullptr);
  panel->FindChild("Card/LearnMore")->GetComponent<HudButton>()->Click();
  EXPECT_EQ(m.log.Count("Rewarded ad was clicked."), 1);
  panel->FindChild("Card/Close")->GetComponent<HudButton>()->Click();
  m.Run(0.1);
  EXPECT_EQ(m.rig.world.FindRoot("AdPanel"), nullptr);
  EXPECT_EQ(m.network().showing(), nullptr);
  m.Run(6.0);
  EXPECT_EQ(m.owners->total(), 0) << "skipped: no reward";
}

TEST(Mediation, AnAppOpenAdAskedForUnderARewardedAdFailsWithoutDisturbingIt) {
  Mediation m;
  m.AskForReward(Purpose::OfflineReward2X);
  m.Run(0.5);
  m.rig.world.Pause(true);
  m.rig.world.Pause(false);
  m.Run(1.5);
  EXPECT_EQ(m.log.Count("App open ad failed to open full screen content with error : "), 1);
  EXPECT_EQ(m.timeScale(), 0) << "the rewarded ad still holds the game";
  EXPECT_FALSE(m.cover->activeSelf());
  m.Run(4.0);
  EXPECT_EQ(m.Granted(Purpose::OfflineReward2X), 1);
  EXPECT_EQ(m.timeScale(), 1);
}

TEST(Mediation, TheBannerShowsOnceLoadedAndHides) {
  Mediation m;
  EXPECT_FALSE(m.network().bannerShown());
  m.ads->ShowBannerAd();
  EXPECT_TRUE(m.network().bannerShown());
  EXPECT_EQ(m.log.Count("Banner view recorded an impression."), 1);
  m.ads->HideBannerAd();
  EXPECT_FALSE(m.network().bannerShown());
  for (const char* line :
       {"Creating banner view.", "Banner view created.", "Loading banner ad.",
        "Banner view loaded an ad with response : ", "Showing banner view.", "Hiding banner view."})
    EXPECT_EQ(m.log.Count(line), 1) << line;
}

TEST(Mediation, ReturningToTheForegroundShowsAFreshAppOpenAdBehindTheCover) {
  Mediation m;
  m.rig.world.Pause(true);
  m.rig.world.Pause(false);  // the window's focus lost and regained
  EXPECT_EQ(m.log.Count("App State changed to : Background"), 1);
  EXPECT_EQ(m.log.Count("App State changed to : Foreground"), 1);
  EXPECT_EQ(m.log.Count("Showing app open ad."), 1);
  EXPECT_TRUE(m.cover->activeSelf());
  m.Run(1.1);
  ASSERT_NE(m.network().showing(), nullptr);
  EXPECT_EQ(m.network().showing()->unit(), "open-1");
  EXPECT_TRUE(m.cover->activeSelf()) << "slot 1 keeps the cover until it closes";
  m.Run(3.0);
  EXPECT_EQ(m.network().showing(), nullptr);
  EXPECT_FALSE(m.cover->activeSelf());
  EXPECT_EQ(m.log.Count("Loading app open ad 1."), 2);
  EXPECT_EQ(m.timeScale(), 1);
}

TEST(Mediation, WithSlotOneEmptySlotTwoShowsAndItsOpeningLiftsTheCover) {
  Mediation m([](AdNetwork&, MediationManager& ads) { ads._AppOpenAdUnitId_1.clear(); });
  EXPECT_EQ(m.log.Count("App open ad failed to load an ad with error : "), 1);
  m.ads->OnAppStateChanged(AppState::Foreground);
  m.Run(1.05);
  ASSERT_NE(m.network().showing(), nullptr);
  EXPECT_EQ(m.network().showing()->unit(), "open-2");
  EXPECT_FALSE(m.cover->activeSelf());
}

TEST(Mediation, AppOpenAdsOlderThanFourHoursAreNotShown) {
  auto now = std::chrono::system_clock::now();
  Mediation m([&](AdNetwork& network, MediationManager&) { network.SetClock([&] { return now; }); });
  now += std::chrono::hours(5);
  m.ads->OnAppStateChanged(AppState::Foreground);
  m.Run(1.5);
  EXPECT_EQ(m.log.Count("App open ad is not ready yet."), 1);
  EXPECT_EQ(m.network().showing(), nullptr);
  EXPECT_FALSE(m.cover->activeSelf());
}

TEST(Mediation, AFailedAppOpenShowLiftsTheCover) {
  Mediation m(
      [](AdNetwork& network, MediationManager&) { network.SetFault(AdFormat::AppOpen, AdFault::ShowFails); });
  m.ads->OnAppStateChanged(AppState::Foreground);
  m.Run(1.5);
  EXPECT_EQ(m.log.Count("App open ad failed to open full screen content with error : "), 1);
  EXPECT_FALSE(m.cover->activeSelf()) << "the game is not held behind the cover";
  EXPECT_EQ(m.timeScale(), 1);
}

TEST(MediationNetwork, InitialisesOnceAndReportsEachAdapter) {
  LogCapture log;
  ServicesRig rig;
  rig.services.ads().SetAdapters({{"OfflineAdNetwork", true, ""}, {"Sleepy", false, ""}});
  rig.world.CreateEntity("First").AddComponent<MediationNetworkManager>();
  rig.Frames(30);
  rig.world.CreateEntity("Second").AddComponent<MediationNetworkManager>();
  rig.Frames(30);
  EXPECT_EQ(rig.services.ads().initializations(), 1);
  EXPECT_EQ(log.Count("Adapter: OfflineAdNetwork is initialized."), 1);
  EXPECT_EQ(log.Count("Adapter: Sleepy not ready."), 1);
}

}  // namespace
}  // namespace freshstand

namespace freshstand {
namespace {

using testing::MapRuntime;
using testing::MapText;

// The real chain: the splash's mediation, the juice map's manager past step 17.
TEST(MediationInPlay, TheMapManagersFirstInterstitialIsAPanelAndTheGameGoesOnAfterIt) {
  MapRuntime rt({MapText("Splash", R"({ "name": "Ads", "components": {
                     "MediationNetworkManager": { "interstitialSeconds": 5 },
                     "MediationManager": { "_AdoptiveBannerAdUnitId": "b", "_InterstitialAdUnitId": "i",
                       "_RewardedAdUnitId": "r", "_AppOpenAdUnitId_1": "a1", "_AppOpenAdUnitId_2": "a2",
                       "_AppOpenAdUnitId_3": "a3" } } })"),
                 MapText("JuiceMap", R"({ "name": "MapManager", "components": {
                     "InstanceManager": { "uIManager": ".", "storeManager": "." }, "StoreManager": {},
                     "GameManager": { "AdsTimeInSec": 60 }, "DataHandler": {}, "MapHud": {} } })")});
  GlobalData::SetCurrentStepNumber("JuiceMap", 18);
  ASSERT_TRUE(rt.Load(0));
  rt.Frames(1);
  ASSERT_TRUE(rt.Load(1));
  const AdNetwork& network = OfflineServices::Of(rt.world).ads();
  // Frames, not game time: the game's clock stops under the ad.
  const bool shown = rt.world.RunUntil([&] { return network.showing() != nullptr; }, 6.0);
  ASSERT_TRUE(shown);
  EXPECT_NEAR(rt.world.time().time, 5.0, 0.1) << "the first interstitial, 5 s after the step";
  EXPECT_EQ(network.showing()->format(), AdFormat::Interstitial);
  EXPECT_EQ(rt.world.time().timeScale, 0);
  const double gameTime = rt.world.time().time;
  for (int i = 0; i < 60 * 6; ++i) rt.world.Frame(1.0 / 60);  // real seconds: the ad runs out
  EXPECT_EQ(network.showing(), nullptr);
  EXPECT_NEAR(rt.world.time().time, gameTime + 1.0, 0.2) << "the game stood still for the ad's 5 s";
  EXPECT_EQ(rt.world.time().timeScale, 1);
  EXPECT_TRUE(rt.problems.empty()) << rt.problems.front();
}

}  // namespace
}  // namespace freshstand
