// The rewarded boosts: the offer pads that appear from tutorial step 27, the
// offer panels they open, the rider, moving-item and gloves boosts with their
// countdowns, the cash reward, the bought levels applied again when a boost
// ends, and the HUD's on-screen boost buttons and free offer.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/ads_manager.hpp"
#include "core/coins_manager.hpp"
#include "core/global_data.hpp"
#include "core/global_events.hpp"
#include "core/map/instance_manager.hpp"
#include "core/sound/sound_manager.hpp"
#include "platform/physics/collider.hpp"
#include "player_rig.hpp"
#include "recording_ads.hpp"
#include "unlocks/boost_hud.hpp"
#include "unlocks/player_iap.hpp"
#include "unlocks/player_upgrade_manager.hpp"

namespace freshstand {
namespace {

using Helper::AdsTypes;

// Drives PlayerIAP and BoostHud inside a small world built by BoostShop, whose GlobalData values
// live in the shop's own PrefStore. Starting values are stored before Load, which adds the upgrade
// manager and runs one frame; after that a test moves the character or calls the boost code and
// lets Run advance time in fixed frames. A reward follows one path: a pad's trigger or a screen
// button sets the purpose, ShowRewardedAds asks the ads manager, and a watched ad starts the boost
// or pays the cash. Expected numbers come from the Track tables and a boost length of 180 s.
constexpr double kFrame = Time::kFixedDeltaTime;
constexpr const char* kMap = "BoostMap";
constexpr float kBaseSpeed = 4.f;
constexpr float kBaseTurn = 6.f;

// Five levels priced 10 .. 50, values base + step per level.
Helper::UpgradeInfo Track(float base, float step) {
  Helper::UpgradeInfo info;
  info.MaxLevelUpgrade = 5;
  // The list gets six entries for a maximum of five levels, because index 0 holds the state before
  // a purchase, at price 0. Track(4, 1) gives 4 at index 0 and 5 at index 1 for a price of 10, so
  // the index equals the level.
  for (int level = 0; level <= 5; ++level) info.UpgradeElement.push_back({level * 10, base + step * level});
  return info;
}

// The character with its boosts, the map registry with the player's tables
// and upgrade manager, the wallet, the sounds, the offline ad stand-in (every
// rewarded ad counts as watched), the offer panels, two countdowns, the three
// on-screen buttons and four pads: cash and gloves far east, rider and moving
// item far west, all hidden until the tutorial lets them out.
struct BoostShop {
  // The members declared further down are built before this body runs, so the handles taken here
  // refer to live objects. The body just binds them together; stored levels are not applied until
  // Load.
  BoostShop() {
    // The stored speed level picks the entry in both the speed and the rotation table, so buying
    // speed also makes the character turn faster.
    registry.playerProfiler.PlayerMoveSpeed = Track(kBaseSpeed, 1.f);
    registry.playerProfiler.PlayerRotationSpeed = Track(kBaseTurn, 2.f);
    registry.playerProfiler.PlayerCapacity = Track(3.f, 1.f);
    registry.playerMovement = &player.movement;
    registry.playerStack = &player.carry;
    player.movement._playerAnimations = &player.animations;
    player.player.transform().SetPosition({0.f, 0.f, 0.f});

    boosts.hud = &panels;
    // Cash has to stay first in this list, since a later test shrinks the list to one entry to
    // drop the gloves pad. The two volumes have a radius of 1 and stand 5 apart, so they do not
    // overlap.
    boosts.IAPObjects = {&Pad("CashPad", AdsTypes::Money, {20.f, 0.f, 0.f}),
                         &Pad("GlovesPad", AdsTypes::IAPPlayerCapacity, {20.f, 0.f, 5.f})};
    // The rider pad has to stay at index 0, as one test hides it by that index.
    boosts.IAPWheelsObjects = {&Pad("RiderPad", AdsTypes::IAPRider, {-20.f, 0.f, 0.f}),
                               &Pad("MovingItemPad", AdsTypes::IAPMovingObject, {-20.f, 0.f, 5.f})};
    boosts.IAPRider = &Hidden("RiderLook");
    boosts.IAPMovingItem = {&Hidden("CarpetLook")};
    boosts.IAPGlovesItem = {&Hidden("LeftGlove"), &Hidden("RightGlove")};
    boosts.TimerPanelWheels = &wheelsPanel.entity();
    boosts.TimerTextWheels = &wheelsText;
    boosts.TimerCircleWheels = &wheelsCircle;
    boosts.RewardedImageWheels = &wheelsIcon;
    boosts.TimerPanelCapacity = &glovesPanel;
    boosts.TimerTextCapacity = &glovesText;
    boosts.TimerCircleCapacity = &glovesCircle;
    // The order matters: the moving item is expected to show the entry at index 1, "Gem", on the
    // countdown it shares with the rider.
    boosts.RewardSprite = {"Star", "Gem", "Hand"};

    panels.playerIAP = &boosts;
    panels.IAPMoneyPanel = &Hidden("IAPMoneyPanel");
    panels.IAPRiderPanel = &Hidden("IAPRiderPanel");
    panels.IAPMovingItemPanel = &Hidden("IAPMovingItemPanel");
    panels.GlovesItemPanel = &Hidden("GlovesItemPanel");
    panels.FreeMovingItemPanel = &Hidden("FreeMovingItemPanel");
    panels.FreeMovingItemButton = &Button("FreeClaim");
    panels.PlayerSpeedIAPRider = &Button("RiderButton");
    panels.PlayerSpeedIAPWheelie = &Button("WheelieButton");
    panels.PlayerCapacity = &Button("CapacityButton");
    // Both countdown panels start hidden, so a test that finds one active knows that a boost
    // showed it.
    for (Entity* panel : {&wheelsPanel.entity(), &glovesPanel}) panel->SetActive(false);
    panels.Awake();  // wires the buttons now that they are set, as the map loader binds before Awake
  }

  Entity& Hidden(const std::string& name) {
    Entity& e = world.CreateEntity(name);
    e.SetActive(false);
    return e;
  }

  HudButton& Button(const std::string& name) { return world.CreateEntity(name).AddComponent<HudButton>(); }

  // A pad is a tagged trigger volume that carries its purpose in AdsType. The trigger lets the
  // character stand in the volume without being pushed out.
  Entity& Pad(const std::string& name, AdsTypes type, glm::vec3 at) {
    Entity& pad = world.CreateEntity(name);
    pad.SetTag("ADArea");
    pad.transform().SetPosition(at);
    Collider& volume = pad.AddComponent<Collider>();
    volume.isTrigger = true;
    volume.radius = 1.f;
    pad.AddComponent<AdsType>().Type = type;
    pad.SetActive(false);
    return pad;
  }

  // The upgrade manager applies the stored levels at its start, as a map load would.
  void Load() {
    // Added here and not as a member, because its start runs in the frame below and reads the
    // stored levels. A test that wants bought levels must write them before it calls Load.
    upgrades = &mapManager.AddComponent<PlayerUpgradeManager>();
    world.Frame(kFrame);
  }

  void Run(double seconds) {
    // Whole frames run until the summed time reaches the request, so a run can overshoot by up to
    // a frame. The tests leave room for this, such as 180.1 s for a boost of 180 s.
    for (double t = 0; t < seconds; t += kFrame) world.Frame(kFrame);
  }

  int ShownPads(const std::vector<Handle<Entity>>& pads) const {
    int shown = 0;
    // The handle is tested before it is followed, so an empty one counts as not shown.
    for (const Handle<Entity>& pad : pads) shown += pad && pad->activeSelf() ? 1 : 0;
    return shown;
  }

  Entity* ShownPad(const std::vector<Handle<Entity>>& pads) const {
    for (const Handle<Entity>& pad : pads)
      if (pad && pad->activeSelf()) return pad.get();
    return nullptr;
  }

  // Stands the character on the pad of `type`, shown by hand.
  Entity& StandOn(AdsTypes type) {
    // Searches both lists, so a caller need not know which one holds the purpose. No contact is
    // handled here: the character is noticed on the pad in the next frame, so callers run one
    // afterwards. A purpose without a pad throws, which fails the test at once instead of letting
    // it go on with the character standing nowhere.
    for (auto* list : {&boosts.IAPObjects, &boosts.IAPWheelsObjects}) {
      for (const Handle<Entity>& pad : *list) {
        if (pad->GetComponent<AdsType>()->Type != type) continue;
        pad->SetActive(true);
        player.player.transform().SetPosition(pad->transform().position());
        return *pad;
      }
    }
    throw std::runtime_error("no pad");
  }

  World world{2};
  PrefStore store;
  // Declared after the store and before the components below, so it is ready when they are built
  // and is released before the store is destroyed. The function names the current map, which must
  // be the same kMap that the tests pass to SetCurrentStepNumber.
  GlobalData::Binding binding{store, [] { return std::string(kMap); }};
  testing::PlayerRig player{world};
  Entity& mapManager = world.CreateEntity("MapManager");
  InstanceManager& registry = mapManager.AddComponent<InstanceManager>();
  _CoinsManager& wallet = mapManager.AddComponent<_CoinsManager>();
  SoundManager& sounds = mapManager.AddComponent<SoundManager>();
  RecordingAdsManager& ads = world.CreateEntity("Ads").AddComponent<RecordingAdsManager>();
  HudText& wheelsText = world.CreateEntity("WheelsTimer").AddComponent<HudText>();
  HudImage& wheelsCircle = world.CreateEntity("WheelsCircle").AddComponent<HudImage>();
  HudImage& wheelsIcon = world.CreateEntity("WheelsIcon").AddComponent<HudImage>();
  HudText& glovesText = world.CreateEntity("GlovesTimer").AddComponent<HudText>();
  HudImage& glovesCircle = world.CreateEntity("GlovesCircle").AddComponent<HudImage>();
  Entity& glovesPanel = world.CreateEntity("GlovesPanel");
  HudPanel& wheelsPanel = world.CreateEntity("WheelsPanel").AddComponent<HudPanel>();
  PlayerIAP& boosts = player.player.AddComponent<PlayerIAP>();
  BoostHud& panels = world.CreateEntity("BoostHud").AddComponent<BoostHud>();
  // Stays null in a shop that does not call Load, as in the test of the HUD buttons by step.
  PlayerUpgradeManager* upgrades = nullptr;
};

TEST(BoostPads, NoPadBeforeStep27AndBothKindsWithinTenSecondsAfter) {
  BoostShop shop;
  GlobalData::SetCurrentStepNumber(kMap, 26);
  shop.Load();
  // 45 s is far longer than the 10 s in which the pads must appear below, so finding none here is
  // due to the step and not to a wait still running.
  shop.Run(45.0);
  EXPECT_EQ(shop.ShownPads(shop.boosts.IAPObjects), 0) << "step 26 shows no pad";
  EXPECT_EQ(shop.ShownPads(shop.boosts.IAPWheelsObjects), 0);

  // The step changes without a new load, so the boosts have to notice it while running. The checks
  // count pads and do not name them, because either pad of a list may be the one shown.
  GlobalData::SetCurrentStepNumber(kMap, 27);
  shop.Run(10.0);
  EXPECT_EQ(shop.ShownPads(shop.boosts.IAPObjects), 1) << "one cash or gloves pad";
  EXPECT_EQ(shop.ShownPads(shop.boosts.IAPWheelsObjects), 1) << "one rider or moving-item pad";

  // They keep moving, one of each at a time.
  for (int move = 0; move < 5; ++move) {
    // Five moves of 30 s cover 150 s. A pad left on when its neighbour appears would raise the
    // count to 2, and one taken away without a successor would drop it to 0.
    shop.Run(30.0);
    EXPECT_EQ(shop.ShownPads(shop.boosts.IAPObjects), 1);
    EXPECT_EQ(shop.ShownPads(shop.boosts.IAPWheelsObjects), 1);
  }
}

struct CountdownCase {
  const char* name;
  // May lie slightly below zero, as when a frame carries a countdown past its end.
  float secondsLeft;
  const char* text;
};

class BoostCountdownText : public ::testing::TestWithParam<CountdownCase> {};

// The seconds are rounded to a whole number before they are split into minutes: 59.6 becomes 60
// and reads 1 min 0 sec. Splitting first would give 0 min 60 sec. A value below zero, such as
// -0.02, reads as zero.
TEST_P(BoostCountdownText, ReadsMinutesAndSeconds) {
  EXPECT_EQ(PlayerIAP::CountdownText(GetParam().secondsLeft), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Times, BoostCountdownText,
                         ::testing::Values(CountdownCase{"TwoMinutesFive", 125.4f, "2 min 5 sec"},
                                           CountdownCase{"Full", 180.f, "3 min 0 sec"},
                                           CountdownCase{"SecondsRoundToNearest", 59.6f, "1 min 0 sec"},
                                           CountdownCase{"NoSixtySeconds", 119.6f, "2 min 0 sec"},
                                           CountdownCase{"UnderAMinute", 42.2f, "0 min 42 sec"},
                                           CountdownCase{"RunOut", -0.02f, "0 min 0 sec"}),
                         [](const auto& info) { return std::string(info.param.name); });

// What each rewarded boost does to the character while it runs.
struct BoostCase {
  const char* name;
  AdsTypes purpose;
  bool speed;  // else the carry limit
  // Reads the flag of the boost under test, so one test body can serve three boosts that keep
  // separate flags.
  std::function<bool(const PlayerIAP&)> running;
};

class RewardedBoost : public ::testing::TestWithParam<BoostCase> {};

// Follows one boost from the ad to its end. The speed boosts multiply both speed and turn rate,
// while the gloves replace the carry limit with a fixed number. Each kind must leave the other's
// value alone, and both finish at the bought levels.
TEST_P(RewardedBoost, LastsItsTimeThenTheBoughtLevelsReturn) {
  const BoostCase& c = GetParam();
  BoostShop shop;
  GlobalData::SetCurrentStepNumber(kMap, 27);
  // Speed level 1 gives 4 + 1 = 5 and a turn rate of 6 + 2 = 8; capacity level 2 gives 3 + 2 = 5.
  // Levels above zero are needed here, since with level 0 a boost that fell back to the base
  // values would look the same as one that restored the bought ones.
  GlobalData::SetPlayerMovementSpeed(1);
  GlobalData::SetPlayerCapacity(2);
  shop.Load();
  ASSERT_FLOAT_EQ(shop.player.movement.MovementSpeed(), 5.f);
  ASSERT_EQ(shop.player.carry.CheckMaxStack, 5);

  // Setting the purpose by hand replaces walking onto a pad. The recording manager grants the
  // reward during the call, so the boost can be checked with no frame in between.
  shop.boosts.types = c.purpose;
  shop.boosts.ShowRewardedAds();
  EXPECT_EQ(shop.ads.calls().showRewarded, 1);
  EXPECT_EQ(shop.ads.Type, c.purpose);
  ASSERT_TRUE(c.running(shop.boosts)) << "the watched ad starts the boost";
  // The rider and the moving item share the wheels countdown; the gloves have their own.
  Entity& countdown = c.speed ? shop.wheelsPanel.entity() : shop.glovesPanel;
  EXPECT_TRUE(countdown.activeSelf());
  if (c.speed) {
    EXPECT_FLOAT_EQ(shop.player.movement.MovementSpeed(), 5.f * PlayerIAP::kSpeedFactor);
    EXPECT_FLOAT_EQ(shop.player.movement.RotationSpeed(), 8.f * PlayerIAP::kSpeedFactor);
    EXPECT_EQ(shop.player.carry.CheckMaxStack, 5);
  } else {
    EXPECT_EQ(shop.player.carry.CheckMaxStack, PlayerIAP::kGlovesCarryLimit) << "whatever the bought level";
    EXPECT_FLOAT_EQ(shop.player.movement.MovementSpeed(), 5.f);
  }

  // 180 - 54.6 leaves 125.4 s, which rounds to 125 and reads 2 min 5 sec. The circle shows the
  // remaining share, about 0.697, and the tolerance of 0.01 stands for 1.8 s, enough to absorb
  // frame rounding.
  shop.Run(54.6);
  EXPECT_EQ((c.speed ? shop.wheelsText : shop.glovesText).text, "2 min 5 sec");
  EXPECT_NEAR((c.speed ? shop.wheelsCircle : shop.glovesCircle).fillAmount(), 125.4f / 180.f, 0.01f);

  // 54.6 + 125.5 = 180.1 s, just past the end of the boost.
  shop.Run(125.5);
  EXPECT_FALSE(c.running(shop.boosts));
  EXPECT_FALSE(countdown.activeSelf());
  EXPECT_FLOAT_EQ(shop.player.movement.MovementSpeed(), 5.f);
  EXPECT_FLOAT_EQ(shop.player.movement.RotationSpeed(), 8.f);
  EXPECT_EQ(shop.player.carry.CheckMaxStack, 5);
  // Both animation flags are checked whichever boost ran, so an ended boost may not leave the
  // character in a riding pose.
  EXPECT_FALSE(shop.player.animations.isRiderActive);
  EXPECT_FALSE(shop.player.animations.isMovingItemActive);
  EXPECT_EQ(GlobalData::ReadBool(GlobalData::OnMap("FreeRiderUsed")), c.purpose == AdsTypes::IAPMovingObject)
      << "only the moving item's end marks the free offer used";
}

INSTANTIATE_TEST_SUITE_P(Boosts, RewardedBoost,
                         ::testing::Values(BoostCase{"Rider", AdsTypes::IAPRider, true,
                                                     [](const PlayerIAP& b) { return b.isRiderActive; }},
                                           BoostCase{"MovingItem", AdsTypes::IAPMovingObject, true,
                                                     [](const PlayerIAP& b) { return b.isMovingItemActive; }},
                                           BoostCase{"Gloves", AdsTypes::IAPPlayerCapacity, false,
                                                     [](const PlayerIAP& b) { return b.isGlovesActive; }}),
                         [](const auto& info) { return std::string(info.param.name); });

// Two overlapping boosts, followed through both ends. The gloves' time stands still while the
// rider runs, so the gloves, started first and with 60 s used, end last, about 180 + 120 s after
// the rider began.
TEST(BoostPads, TheRiderPausesTheGlovesAndTheGlovesKeepTheirLimitThroughTheRidersEnd) {
  BoostShop shop;
  GlobalData::SetPlayerCapacity(1);
  shop.Load();
  shop.boosts.ActiveGloves();
  shop.Run(60.0);
  shop.boosts.ActiveIAPRider();
  // Taken right after the rider starts and later compared for equality, so even one frame of
  // gloves time spent during the ride would show.
  const float glovesLeft = shop.boosts.tempTimeForGloves;
  EXPECT_NEAR(glovesLeft, 120.f, 0.1f);

  shop.Run(179.0);
  EXPECT_TRUE(shop.boosts.isRiderActive);
  EXPECT_FLOAT_EQ(shop.boosts.tempTimeForGloves, glovesLeft) << "paused while the rider runs";

  // 179 + 1.1 = 180.1 s ends the rider. Its end applies the bought levels again, which alone would
  // set the carry limit to 3 + 1 = 4, so the gloves' limit has to win over that.
  shop.Run(1.1);
  EXPECT_FALSE(shop.boosts.isRiderActive);
  EXPECT_FLOAT_EQ(shop.player.movement.MovementSpeed(), kBaseSpeed);
  EXPECT_EQ(shop.player.carry.CheckMaxStack, PlayerIAP::kGlovesCarryLimit) << "the gloves still run";

  // About 120 s of gloves time is left at this point: 110 s leave some 10 s, and the next 10.5 s
  // go past the end.
  shop.Run(110.0);
  EXPECT_TRUE(shop.boosts.isGlovesActive);
  shop.Run(10.5);
  EXPECT_FALSE(shop.boosts.isGlovesActive);
  EXPECT_EQ(shop.player.carry.CheckMaxStack, 4) << "the bought capacity level";
}

TEST(BoostPads, SpeedBoughtDuringTheRiderWaitsForItsEnd) {
  BoostShop shop;
  GlobalData::SetCash(100);
  shop.Load();
  shop.boosts.ActiveIAPRider();
  // Level 1 is priced 10, so the 100 in cash covers it. The level is stored at once, but applying
  // it now would overwrite the boosted speed, so the character stays at 4 times the factor until
  // the rider ends and then moves at 5.
  GlobalEvents::InvokePlayerSpeed();
  EXPECT_EQ(GlobalData::PlayerMovementSpeed(), 1);
  EXPECT_FLOAT_EQ(shop.player.movement.MovementSpeed(), kBaseSpeed * PlayerIAP::kSpeedFactor);
  shop.Run(180.1);
  EXPECT_FALSE(shop.boosts.isRiderActive);
  EXPECT_FLOAT_EQ(shop.player.movement.MovementSpeed(), kBaseSpeed + 1.f);
}

// Both boosts start at the same moment and last 180 s, yet the moving item's time is held while
// the rider runs, so they end one after the other. The speed falls from 4 times the squared factor
// to 4 times the factor, and then to 4.
TEST(BoostPads, TwoSpeedBoostsStackAndTheLaterKeepsItsShareWhenTheFirstEnds) {
  BoostShop shop;
  shop.Load();
  shop.boosts.ActiveIAPRider();
  shop.boosts.ActiveMovingItem();
  EXPECT_FLOAT_EQ(shop.player.movement.MovementSpeed(),
                  kBaseSpeed * PlayerIAP::kSpeedFactor * PlayerIAP::kSpeedFactor);
  shop.Run(180.1);
  EXPECT_FALSE(shop.boosts.isRiderActive);
  EXPECT_TRUE(shop.boosts.isMovingItemActive);
  // Going back to the bought level alone would read plain 4 here, so the moving item's factor has
  // to be present after the rider's end.
  EXPECT_FLOAT_EQ(shop.player.movement.MovementSpeed(), kBaseSpeed * PlayerIAP::kSpeedFactor);
  EXPECT_TRUE(shop.wheelsPanel.entity().activeSelf()) << "the shared countdown now shows the moving item";
  EXPECT_EQ(shop.wheelsIcon.sprite, "Gem");
  shop.Run(180.1);
  EXPECT_FLOAT_EQ(shop.player.movement.MovementSpeed(), kBaseSpeed);
  EXPECT_FALSE(shop.wheelsPanel.entity().activeSelf());
}

TEST(BoostPads, TheCashRewardPaysOnceAndMovesThePads) {
  BoostShop shop;
  GlobalData::SetCurrentStepNumber(kMap, 27);
  GlobalData::SetCash(10);
  shop.boosts.IAPObjects.resize(1);  // the cash pad only, so it is the one shown
  shop.Load();
  // Asks for a pad right away, so the test does not depend on the timed appearance.
  shop.boosts.ActiveRandomPoints();
  shop.StandOn(AdsTypes::Money);
  shop.world.Frame(kFrame);
  ASSERT_TRUE(shop.panels.IAPMoneyPanel->activeSelf());
  // The purpose is not set by hand here: the pad's trigger stored it when the panel opened, so
  // this covers the route from pad to payment.
  shop.boosts.ShowRewardedAds();
  EXPECT_EQ(GlobalData::Cash(), 10 + PlayerIAP::kCashReward);
  EXPECT_FALSE(shop.panels.IAPMoneyPanel->activeSelf());
  EXPECT_FALSE(shop.boosts.isOpened);
  // With a single pad in the list the move can only land on that same pad, so a count of 1 means
  // it was put out again and not left hidden.
  EXPECT_EQ(shop.ShownPads(shop.boosts.IAPObjects), 1) << "moved at once";
  EXPECT_EQ(shop.ads.calls().showRewarded, 1);
  // The character has not been moved, so a second of frames also shows that staying in place does
  // not repeat the payment.
  shop.Run(1.0);
  EXPECT_EQ(GlobalData::Cash(), 10 + PlayerIAP::kCashReward) << "paid once";
}

// The pads of the four purposes, each opening its own panel.
struct PadCase {
  const char* name;
  AdsTypes purpose;
  // Picks the panel from a HUD passed in later, because no shop exists yet when the cases are
  // listed.
  std::function<Entity*(const BoostHud&)> panel;
};

class BoostPadPanel : public ::testing::TestWithParam<PadCase> {};

// The pointer is already down when the character arrives, and lifting it a second later still
// opens the panel. The pad therefore has to be checked while the character stays on it; a check
// made at entry alone would miss this.
TEST_P(BoostPadPanel, OpensOnlyWithTheFingerLiftedAndClosesWhenLeft) {
  const PadCase& c = GetParam();
  BoostShop shop;
  shop.Load();
  shop.StandOn(c.purpose);
  shop.world.input().SetPointerHeld(true);
  shop.Run(1.0);
  Entity* panel = c.panel(shop.panels);
  EXPECT_FALSE(panel->activeSelf()) << "a touch on the screen keeps the panel shut";
  EXPECT_FALSE(shop.boosts.isOpened);

  shop.world.input().SetPointerHeld(false);
  shop.world.Frame(kFrame);
  EXPECT_TRUE(panel->activeSelf()) << "the next physics step opens it";
  EXPECT_EQ(shop.boosts.types, c.purpose);

  // This spot is far from the four pads, so leaving one cannot open the offer of another in the
  // same frame.
  shop.player.player.transform().SetPosition({0.f, 0.f, -30.f});
  shop.world.Frame(kFrame);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_FALSE(shop.boosts.isOpened);
}

INSTANTIATE_TEST_SUITE_P(
    Pads, BoostPadPanel,
    ::testing::Values(
        PadCase{"Cash", AdsTypes::Money, [](const BoostHud& h) { return h.IAPMoneyPanel.get(); }},
        PadCase{"Rider", AdsTypes::IAPRider, [](const BoostHud& h) { return h.IAPRiderPanel.get(); }},
        PadCase{"MovingItem", AdsTypes::IAPMovingObject,
                [](const BoostHud& h) { return h.IAPMovingItemPanel.get(); }},
        PadCase{"Gloves", AdsTypes::IAPPlayerCapacity,
                [](const BoostHud& h) { return h.GlovesItemPanel.get(); }}),
    [](const auto& info) { return std::string(info.param.name); });

// An ad network that has no ad ready: it counts the requests and grants nothing.
class EmptyAds final : public AdsManager {
 public:
  void ShowBannerAd() override {}
  void HideBannerAd() override {}
  void ShowInteresAd() override {}
  void RequestInterstitialAd() override {}
  void RequestInterstitialAd(const std::string&) override {}
  void ShowRewardedAd() override { ++requests; }
  int requests = 0;
};

TEST(BoostPads, AnAdNotWatchedGrantsNothingAndThePanelStaysUntilTheCharacterLeaves) {
  BoostShop shop;
  // The recording manager is removed, and a frame run, before its replacement is made, so a single
  // ads manager is there to answer. From here on shop.ads refers to a destroyed object and must
  // not be used.
  shop.world.Destroy(shop.ads.entity());
  shop.world.Frame(kFrame);
  EmptyAds& empty = shop.world.CreateEntity("EmptyAds").AddComponent<EmptyAds>();
  shop.Load();
  shop.StandOn(AdsTypes::IAPRider);
  shop.world.Frame(kFrame);
  shop.boosts.ShowRewardedAds();
  // A full second passes, so a reward arriving late would be caught as well.
  shop.Run(1.0);
  EXPECT_EQ(empty.requests, 1);
  EXPECT_FALSE(shop.boosts.isRiderActive);
  EXPECT_TRUE(shop.panels.IAPRiderPanel->activeSelf()) << "the offer stays open";
  EXPECT_FLOAT_EQ(shop.player.movement.MovementSpeed(), kBaseSpeed);

  // The pad moves on while the character stands on it: leaving it closes the offer.
  shop.boosts.IAPWheelsObjects[0]->SetActive(false);
  shop.Run(0.1);
  EXPECT_FALSE(shop.panels.IAPRiderPanel->activeSelf());
  EXPECT_FALSE(shop.boosts.isOpened);
}

TEST(BoostPads, WithoutAnAdManagerTheWatchButtonGrantsNothing) {
  BoostShop shop;
  shop.Load();
  shop.world.Destroy(shop.ads.entity());
  shop.world.Frame(kFrame);
  // Load ran while the manager was still there, so this covers losing it during play.
  // ShowRewardedAds must then return without starting the chosen boost.
  shop.boosts.types = AdsTypes::IAPRider;
  shop.boosts.ShowRewardedAds();
  EXPECT_FALSE(shop.boosts.isRiderActive);
}

struct ButtonCase {
  const char* name;
  // Position in the test's button array: 0 rider, 1 wheelie, 2 capacity. The cases and the array
  // have to keep the same order.
  int index;
  AdsTypes purpose;
  std::function<bool(const PlayerIAP&)> running;
};

class OnScreenBoostButton : public ::testing::TestWithParam<ButtonCase> {};

TEST_P(OnScreenBoostButton, HidesItselfAndStartsItsBoostThroughAnAd) {
  const ButtonCase& c = GetParam();
  BoostShop shop;
  shop.Load();
  HudButton* buttons[] = {shop.panels.PlayerSpeedIAPRider.get(), shop.panels.PlayerSpeedIAPWheelie.get(),
                          shop.panels.PlayerCapacity.get()};
  HudButton& pressed = *buttons[c.index];
  // Shown by hand, so the check that a click hides the button does not depend on which one Awake
  // left visible.
  pressed.entity().SetActive(true);
  // No frame runs after the click: hiding the button, passing the purpose to the ads manager and
  // starting the boost all happen within this call.
  pressed.Click();
  EXPECT_FALSE(pressed.entity().activeSelf());
  EXPECT_EQ(shop.ads.Type, c.purpose);
  EXPECT_EQ(shop.ads.calls().showRewarded, 1);
  EXPECT_TRUE(c.running(shop.boosts));
}

INSTANTIATE_TEST_SUITE_P(Buttons, OnScreenBoostButton,
                         ::testing::Values(ButtonCase{"Rider", 0, AdsTypes::IAPRider,
                                                      [](const PlayerIAP& b) { return b.isRiderActive; }},
                                           ButtonCase{
                                               "Wheelie", 1, AdsTypes::IAPMovingObject,
                                               [](const PlayerIAP& b) { return b.isMovingItemActive; }},
                                           ButtonCase{"Capacity", 2, AdsTypes::IAPPlayerCapacity,
                                                      [](const PlayerIAP& b) { return b.isGlovesActive; }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BoostHudButtons, OneOfTheThreeShowsOnlyAfterStep22) {
  // Both sides of the boundary: step 22 shows none of the three, step 23 exactly one. Which one it
  // is stays open.
  for (int step : {22, 23}) {
    SCOPED_TRACE(step);
    BoostShop shop;
    // The step can be set only once the shop exists, because its binding decides where the value
    // is stored. The constructor has already called Awake by then, so the buttons are cleared and
    // Awake runs again to read the new step.
    GlobalData::SetCurrentStepNumber(kMap, step);
    for (HudButton* b : {shop.panels.PlayerSpeedIAPRider.get(), shop.panels.PlayerSpeedIAPWheelie.get(),
                         shop.panels.PlayerCapacity.get()})
      b->entity().SetActive(false);
    shop.panels.Awake();  // as a map load after the step was stored
    int shown = 0;
    for (HudButton* b : {shop.panels.PlayerSpeedIAPRider.get(), shop.panels.PlayerSpeedIAPWheelie.get(),
                         shop.panels.PlayerCapacity.get()})
      shown += b->entity().activeSelf() ? 1 : 0;
    EXPECT_EQ(shown, step > 22 ? 1 : 0);
  }
}

TEST(BoostHudButtons, TheFreeOfferStartsTheMovingItemWithoutAnAd) {
  BoostShop shop;
  shop.Load();
  // The panel is opened by hand. The click goes around the ads manager, which is why the count of
  // rewarded requests must stay 0 while the boost runs.
  shop.panels.FreeMovingItemPanel->SetActive(true);
  shop.panels.FreeMovingItemButton->Click();
  EXPECT_TRUE(shop.boosts.isMovingItemActive);
  EXPECT_EQ(shop.ads.calls().showRewarded, 0);
  EXPECT_FALSE(shop.panels.FreeMovingItemPanel->activeSelf());
}

}  // namespace
}  // namespace freshstand
