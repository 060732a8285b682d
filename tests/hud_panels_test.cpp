// The juice map's panels played through the HUD: the character steps into the
// upgrade room or the staff room, the panel opens behind the transition, and
// the buttons are pressed and released on screen as a finger would. Covers
// the player-upgrade and staff tracks as drawn (prices, "MAX", enabled
// buttons, lit pips, the purchase burst), the free first hire at the hire
// character's spot, the hire character leaving after the fourth hire, the
// transitions, and the offline reward of a map entered again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/credit_ledger.hpp"
#include "core/global_data.hpp"
#include "juice_session_rig.hpp"
#include "platform/hud/hud_sparkles.hpp"
#include "player/player_movement.hpp"
#include "player/stack_controller.hpp"
#include "ui/panel_transition.hpp"
#include "ui/ui_manager.hpp"

namespace freshstand {
namespace {

using testing::JuiceSession;
using testing::kFrame;
using testing::kHireDesk;
using testing::kShopFloor;
using testing::kUpgradeDesk;
using testing::OnMap;
using testing::ShopAt;
using testing::Stored;

using JuicePanels = JuiceSession;

// Plays the juice map's upgrade, staff, free-hire and offline-reward panels by moving the
// character and tapping buttons, then compares what is drawn with the stored levels, the cash and
// the tutorial step. A test first builds a list of stored values and opens the session with it,
// because levels and tutorial flags are read from the store; cash is set after that and before the
// character enters a room. Simulated time has to pass between an action and its check, since
// panels swap behind a transition. Two further tests look at the sparkle burst on its own and at
// the HUD's drawing order.
const std::string kUpgradePanel = "PanelsUI/PlayerUpgrade";
const std::string kStaffPanel = "PanelsUI/Staff";
const std::string kFreeHirePanel = "PanelsUI/FreeHire";

TEST_F(JuicePanels, APanelOpensAndClosesBehindTheTransitionAndTheHudComesBack) {
  std::vector<Stored> shop = ShopAt(18);
  // With the flag at 0 the first look at the panel is still to come; that look sets it to 1 and
  // moves step 18 to 19.
  shop.push_back({OnMap("PlayerUpgradTutorial"), 0});
  Open(shop);
  Put(kUpgradeDesk);
  // A quarter of a second falls before the screen is covered, so the transition runs while the old
  // HUD is still up. The 0.4 s further down reach 0.65 s, after the swap.
  Run(0.25);
  EXPECT_TRUE(Get<PanelTransition>("TransitionUI/Transition").running()) << "the wipe covers the swap";
  EXPECT_TRUE(Shown("CanvasUI")) << "the HUD stays until the screen is covered";
  EXPECT_FALSE(Shown(kUpgradePanel));
  EXPECT_FALSE(Shown("CanvasUI/JoystickPanel")) << "the character stops as it enters";
  Run(0.4);
  EXPECT_FALSE(Shown("CanvasUI"));
  EXPECT_TRUE(Shown(kUpgradePanel));
  EXPECT_EQ(Step(), 19) << "the first look at the panel completes the upgrade room's step";
  EXPECT_EQ(GlobalData::PlayerUpgradTutorial(), 1);

  Run(0.5);
  // The character leaves the room before the panel closes, so the Enter at the end is a new visit
  // rather than a stay.
  Put(kShopFloor);
  Tap(kUpgradePanel + "/Card/Close");
  // At 0.6 s the panel is gone and the HUD is not yet back; both moments are checked because the
  // HUD returns with a delay of its own.
  Run(0.6);
  EXPECT_FALSE(Shown(kUpgradePanel));
  EXPECT_FALSE(Shown("CanvasUI")) << "the world shows alone a moment";
  Run(1.0);
  EXPECT_TRUE(Shown("CanvasUI"));
  EXPECT_TRUE(Shown("CanvasUI/JoystickPanel"));
  EXPECT_FALSE(Get<PanelTransition>("TransitionUI/Transition").running());

  Enter(kUpgradeDesk);
  EXPECT_TRUE(Shown(kUpgradePanel)) << "the room opens its panel on every visit";
  EXPECT_EQ(Step(), 19) << "but moves the tutorial only once";
}

TEST_F(JuicePanels, TheStoredLevelsReachTheCharacterAtLoad) {
  std::vector<Stored> shop = ShopAt(19);
  // The two tracks get different levels so that mixing them up would show. Both results are read
  // straight after Open, with no panel visited, so the stored levels alone must account for them.
  shop.push_back({OnMap("PlayerSpeed"), 2});
  shop.push_back({OnMap("PlayerCapacity"), 3});
  Open(shop);
  EXPECT_FLOAT_EQ(Get<Quenholt::PlayerMovement>("Player").MovementSpeed(), 11.6f);
  EXPECT_EQ(Get<Stack_Controller>("Player").CheckMaxStack, 16);
}

// One press on a track of a panel: the stored level and cash before, which
// button, and the track as drawn afterwards.
struct TrackPress {
  // Becomes part of the generated test's name, so it has to be unique within its list and hold
  // only letters, digits and underscores.
  const char* name;
  std::string row;       // the panel row, under PanelsUI
  std::string levelKey;  // the stored level
  int level;
  int cash;
  // Compared as drawn text, since the label reads "MAX" instead of a number at the top level.
  std::string priceBefore;
  bool paidBefore;
  const char* button;  // "Paid" or "Rewarded"
  // Equal to the level before when the press must do nothing; otherwise one higher.
  int levelAfter;
  std::string priceAfter;
  bool paidAfter;
  bool rewardedAfter;
  // Unchanged when the level was earned with an ad, and lower by the price when it was paid for.
  int cashAfter;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TrackPress. Without it a failing case would be printed as raw bytes.
void PrintTo(const TrackPress& c, std::ostream* os) { *os << c.name; }

class PlayerTrackPress : public JuicePanels, public ::testing::WithParamInterface<TrackPress> {};

TEST_P(PlayerTrackPress, ThePanelDrawsTheTrackAndThePressBuysWhatItShows) {
  const TrackPress& c = GetParam();
  std::vector<Stored> shop = ShopAt(19);
  shop.push_back({c.levelKey, c.level});
  Open(shop);
  // Set before the panel opens, because the Paid button's enabled state is checked on the first
  // drawing, ahead of any press.
  GlobalData::SetCash(c.cash);
  Enter(kUpgradeDesk);
  const std::string row = kUpgradePanel + "/Card/" + c.row;
  ASSERT_TRUE(Shown(row));
  EXPECT_EQ(Text(row + "/Paid/Price"), c.priceBefore);
  EXPECT_EQ(Enabled(row + "/Paid"), c.paidBefore);
  EXPECT_EQ(LitPips(row), c.level);
  // Taken before the tap so that the check below compares a difference: one burst for a level
  // gained, by cash or by ad, and none for a press that changes nothing.
  const int burstsBefore = Get<HudSparkles>(row + "/Paid/Sparkles").playCount();

  Tap(row + "/" + c.button);
  EXPECT_EQ(session->store().GetInt(c.levelKey), c.levelAfter);
  EXPECT_EQ(GlobalData::Cash(), c.cashAfter);
  EXPECT_EQ(Text(row + "/Paid/Price"), c.priceAfter);
  EXPECT_EQ(Enabled(row + "/Paid"), c.paidAfter);
  EXPECT_EQ(Enabled(row + "/Rewarded"), c.rewardedAfter);
  EXPECT_EQ(LitPips(row), c.levelAfter);
  EXPECT_EQ(Get<HudSparkles>(row + "/Paid/Sparkles").playCount() - burstsBefore, c.levelAfter - c.level)
      << "each purchase bursts";
}

// Speed at level 2 costs 260. With 259 the Paid button is disabled and a tap leaves level and cash
// alone, while the ad button gives level 3 for nothing and the next price, 420, is still out of
// reach. Capacity at level 4 costs 560, and exactly 560 is enough: level 5, cash 0, label "MAX",
// both buttons off. At level 5 even 1000 in cash buys nothing, and the ad button is off as well.
INSTANTIATE_TEST_SUITE_P(
    JuicePanels, PlayerTrackPress,
    ::testing::Values(TrackPress{"SpeedOneShortCannotBePaid", "Speed", OnMap("PlayerSpeed"), 2, 259, "260",
                                 false, "Paid", 2, "260", false, true, 259},
                      TrackPress{"SpeedOneShortForAnAd", "Speed", OnMap("PlayerSpeed"), 2, 259, "260", false,
                                 "Rewarded", 3, "420", false, true, 259},
                      TrackPress{"CapacityLastLevelBoughtShowsMax", "Capacity", OnMap("PlayerCapacity"), 4,
                                 560, "560", true, "Paid", 5, "MAX", false, false, 0},
                      TrackPress{"CapacityAtMaxOffersNothing", "Capacity", OnMap("PlayerCapacity"), 5, 1000,
                                 "MAX", false, "Rewarded", 5, "MAX", false, false, 1000}),
    [](const ::testing::TestParamInfo<TrackPress>& info) { return std::string(info.param.name); });

// A separate suite, because TEST_P ties a parameter list to a suite name and these rows need the
// staff desk and the workers' keys.
class StaffTrackPress : public JuicePanels, public ::testing::WithParamInterface<TrackPress> {};

TEST_P(StaffTrackPress, TheStaffPanelDrawsTheTrackAndThePressBuysWhatItShows) {
  const TrackPress& c = GetParam();
  std::vector<Stored> shop = ShopAt(20);
  // The first hire has a free panel of its own, so some workers must already be hired for the desk
  // to open the staff panel.
  shop.push_back({OnMap("__WorkersUnlocked"), 2});
  // In the hire row this is the same key as the one above, stored twice with the same 2. A hire
  // row with another level would contradict the line before it.
  shop.push_back({c.levelKey, c.level});
  Open(shop);
  GlobalData::SetCash(c.cash);
  Run(3.0);  // the hired workers come on one a second
  Enter(kHireDesk);
  ASSERT_TRUE(Shown(kStaffPanel)) << "a paid hire next: the staff panel, not the free one";
  EXPECT_FALSE(Shown(kFreeHirePanel));
  const std::string row = kStaffPanel + "/Card/" + c.row;
  EXPECT_EQ(Text(row + "/Paid/Price"), c.priceBefore);
  EXPECT_EQ(Enabled(row + "/Paid"), c.paidBefore);
  EXPECT_TRUE(Shown(kStaffPanel + "/Card/Close"));

  Tap(row + "/" + c.button);
  EXPECT_EQ(session->store().GetInt(c.levelKey), c.levelAfter);
  EXPECT_EQ(GlobalData::Cash(), c.cashAfter);
  EXPECT_EQ(Text(row + "/Paid/Price"), c.priceAfter);
  EXPECT_EQ(Enabled(row + "/Paid"), c.paidAfter);
  EXPECT_EQ(Enabled(row + "/Rewarded"), c.rewardedAfter);
}

// Speed at level 1 costs 160: 159 is one short for cash, but an ad still gives level 2 and shows
// 280. Capacity takes exactly 650 for its last level. The hire row has two workers and 250 in
// cash, so the press makes three, leaves 0 and shows 400; Paid then goes off for lack of cash
// while the ad button stays on.
INSTANTIATE_TEST_SUITE_P(
    JuicePanels, StaffTrackPress,
    ::testing::Values(TrackPress{"SpeedOneShortCannotBePaid", "Speed", OnMap("WorkerSpeed"), 1, 159, "160",
                                 false, "Paid", 1, "160", false, true, 159},
                      TrackPress{"SpeedOneShortForAnAd", "Speed", OnMap("WorkerSpeed"), 1, 159, "160", false,
                                 "Rewarded", 2, "280", false, true, 159},
                      TrackPress{"CapacityLastLevelBoughtShowsMax", "Capacity", OnMap("WorkerCapacity"), 4,
                                 650, "650", true, "Paid", 5, "MAX", false, false, 0},
                      TrackPress{"TheThirdHireTakesItsPrice", "Hire", OnMap("__WorkersUnlocked"), 2, 250,
                                 "250", true, "Paid", 3, "400", false, true, 0}),
    [](const ::testing::TestParamInfo<TrackPress>& info) { return std::string(info.param.name); });

TEST_F(JuicePanels, TheFirstHireIsFreeMustBeTakenAndStartsAtTheHireCharactersSpot) {
  std::vector<Stored> shop = ShopAt(16);
  shop.push_back({OnMap("HRTutorial"), 0});
  // Stored under its bare name, unlike the key above, which OnMap builds for the map.
  shop.push_back({"workerTutorial", 0});
  Open(shop);
  ASSERT_TRUE(Shown("StaffRoom/Room/HireMeCharacter"));
  // Copied before the hire, because the character is hidden afterwards and the worker's place is
  // compared with this one.
  const glm::vec3 spot = At("StaffRoom/Room/HireMeCharacter").transform().position();
  Enter(kHireDesk);
  EXPECT_TRUE(Shown(kFreeHirePanel));
  EXPECT_FALSE(Shown(kStaffPanel));
  // Counting the buttons proves there is no Close, which the staff panel does have.
  EXPECT_EQ(Buttons(At(kFreeHirePanel)), 1) << "no way out but the hire";
  EXPECT_EQ(Step(), 17) << "opening the staff room's panel completes step 16";

  Tap(kFreeHirePanel + "/Card/Hire");
  Entity& worker = At("Staff/Worker1");
  EXPECT_TRUE(worker.activeSelf());
  const glm::vec3 at = worker.transform().position();
  // Compared on the ground plane only, with x and z taken and height left out, so a difference in
  // height does not matter.
  EXPECT_LT(glm::distance(glm::vec2(at.x, at.z), glm::vec2(spot.x, spot.z)), 0.5f)
      << "the hire character becomes the worker";
  EXPECT_FALSE(Shown("StaffRoom/Room/HireMeCharacter"));
  EXPECT_EQ(session->store().GetInt(OnMap("__WorkersUnlocked")), 1);
  EXPECT_EQ(GlobalData::Cash(), 0) << "free";
  EXPECT_EQ(Step(), 18) << "the first hire completes step 17";
  Put(kShopFloor);
  // Close is never tapped here; the wait covers the delay before the HUD returns, plus a small
  // margin.
  Run(UIManager::kHudBackSeconds + 0.1);
  EXPECT_FALSE(Shown(kFreeHirePanel));
  EXPECT_TRUE(Shown("CanvasUI")) << "the hire closes the panel and the HUD comes back";
}

TEST_F(JuicePanels, TheHireCharacterLeavesWithTheFourthHireAndTheLastHireShowsMax) {
  std::vector<Stored> shop = ShopAt(20);
  shop.push_back({OnMap("__WorkersUnlocked"), 3});
  Open(shop);
  // Exactly the sum of the last two prices, 400 and 600. The first tap leaves 600, just enough to
  // keep Paid enabled for the second, which ends at 0.
  GlobalData::SetCash(1000);
  Run(4.0);
  EXPECT_TRUE(Shown("StaffRoom/Room/HireMeCharacter"));
  Enter(kHireDesk);
  const std::string hire = kStaffPanel + "/Card/Hire";
  EXPECT_EQ(Text(hire + "/Paid/Price"), "400");
  Tap(hire + "/Paid");
  // The character goes at four, although a fifth worker can still be hired; its absence does not
  // close the hire track.
  EXPECT_FALSE(Shown("StaffRoom/Room/HireMeCharacter")) << "four hired";
  EXPECT_EQ(Text(hire + "/Paid/Price"), "600");
  EXPECT_EQ(LitPips(hire), 4);
  Tap(hire + "/Paid");
  EXPECT_EQ(session->store().GetInt(OnMap("__WorkersUnlocked")), 5);
  EXPECT_EQ(GlobalData::Cash(), 0);
  EXPECT_EQ(Text(hire + "/Paid/Price"), "MAX");
  EXPECT_FALSE(Enabled(hire + "/Paid"));
  EXPECT_FALSE(Enabled(hire + "/Rewarded"));
  EXPECT_TRUE(At("Staff/Worker5").activeSelf());
}

TEST_F(JuicePanels, OnlyTheSecondLoadMovesTheCharacterAndOffersTheOfflineRewardPaidOnce) {
  Open({});
  EXPECT_FALSE(Shown("PanelsUI/OfflineReward")) << "a first visit";
  GlobalData::SetCash(100);
  const glm::vec2 start = Character();
  const glm::vec2 left{3.f, -1.f};
  Put(left);
  // One frame runs with the character in its new place before the session is reopened.
  Run(kFrame);
  EXPECT_EQ(Character(), left);

  Reopen();
  // Guards the next check: if the starting place were the same as the chosen one, finding the
  // character there would prove nothing.
  EXPECT_NE(start, left);
  EXPECT_LT(glm::distance(Character(), left), 0.01f) << "the character is where the last visit ended";
  ASSERT_TRUE(Shown("PanelsUI/OfflineReward"));
  // The amount is read from the screen instead of being fixed in the test, and the payment is then
  // held against what the player was shown.
  const std::string shown = Text("PanelsUI/OfflineReward/Card/Amount");
  const int amount = std::stoi(shown);
  // The round trip rejects shortened amounts: "1.5K" would parse as 1 and come back as "1".
  EXPECT_EQ(std::to_string(amount), shown) << "plain digits";
  EXPECT_GE(amount, 150);
  EXPECT_LE(amount, 484);
  // Gives the ledger's running total for this source, so a payment is measured as the difference
  // between two calls.
  const auto offline = [] { return CreditLedger::Current().Credited(CreditLedger::Source::OfflineReward); };
  const std::int64_t named = offline();
  Tap("PanelsUI/OfflineReward/Card/Claim");
  EXPECT_FALSE(Shown("PanelsUI/OfflineReward"));
  EXPECT_EQ(GlobalData::Cash(), 100 + amount);
  EXPECT_EQ(offline() - named, amount) << "named an offline reward";

  Reopen();
  // All three starting values are read afresh after the reopening, so the checks hold whatever the
  // first claim left and whatever amount is offered now.
  const std::int64_t namedAgain = offline();
  const int cash = GlobalData::Cash();
  const int offered = std::stoi(Text("PanelsUI/OfflineReward/Card/Amount"));
  Tap("PanelsUI/OfflineReward/Card/Claim2X");
  EXPECT_FALSE(Shown("PanelsUI/OfflineReward"));
  EXPECT_EQ(GlobalData::Cash(), cash + 2 * offered) << "the ad doubles the reward";
  // The panel is hidden by now, so the claims are called directly, as an ad that finishes late
  // would do. Neither the doubled nor the plain claim may pay again.
  UIManager::Of()->Claim2XOfflineRewad();
  UIManager::Of()->ClaimOfflineReward();
  EXPECT_EQ(GlobalData::Cash(), cash + 2 * offered) << "a late reward finds the opening paid";
  EXPECT_EQ(offline() - namedAgain, 2 * offered) << "the doubled claim is an offline reward too";
}

// A burst over a bare HUD element: the stars fly out of its centre, fall,
// fade, hide when their time is up, and the next burst reuses them.
TEST(HudSparkles, StarsFlyOutFadeAndHideThenTheNextBurstReusesThem) {
  World world{4};
  Entity& canvas = world.CreateEntity("Canvas");
  canvas.AddComponent<Canvas>();
  Entity& button = world.CreateEntity("Button", &canvas);
  button.AddComponent<HudButton>();
  HudSparkles& burst = world.CreateEntity("Sparkles", &button).AddComponent<HudSparkles>();
  burst.count = 6;
  // The condition is never true, so RunUntil simply advances the world by the given time in steps
  // of one frame.
  const auto run = [&world](double seconds) { world.RunUntil([] { return false; }, seconds, kFrame); };
  run(kFrame);
  burst.Play();
  // The stars are children of the burst's own entity, one for each of the six in count.
  const Entity& sparkles = burst.entity();
  ASSERT_EQ(sparkles.children().size(), 6u);
  run(0.2);
  // HUD offsets grow downwards, so the lowest star is the one with the largest y; a positive value
  // shows that at least one has dropped below the centre.
  float lowest = 0.f;
  for (const Entity* star : sparkles.children()) {
    const HudImage* image = star->GetComponent<HudImage>();
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(star->activeSelf());
    EXPECT_GT(glm::length(image->animationOffset), 30.f) << "out of the centre";
    lowest = std::max(lowest, image->animationOffset.y);
  }
  EXPECT_GT(lowest, 0.f);
  // This brings the total to 0.65 s, when the stars are still flying but already partly
  // transparent; the next 0.2 s end the burst.
  run(0.45);
  for (const Entity* star : sparkles.children()) EXPECT_LT(star->GetComponent<HudImage>()->colour.w, 1.f);
  run(0.2);
  EXPECT_FALSE(burst.isPlaying());
  for (const Entity* star : sparkles.children()) EXPECT_FALSE(star->activeSelf());
  burst.Play();
  run(kFrame);
  // Still six after the second burst: a new set of stars would have made twelve.
  EXPECT_EQ(sparkles.children().size(), 6u);
  EXPECT_EQ(burst.playCount(), 2);
  for (const Entity* star : sparkles.children()) EXPECT_TRUE(star->activeSelf());
}

// The map panel of step 30 and its loading screen lie above the boosts' countdowns and buttons, which
// sit at the right edge where the panel's card and close button are.
TEST_F(JuicePanels, TheMapPanelCoversTheBoostsCountdownAndButton) {
  Open(ShopAt(30));
  Run(0.5);
  ASSERT_TRUE(Shown("CanvasUI/Maps/MapPanel")) << "step 30 opens it";
  // Switched on by hand, so the countdown is there to be covered without a boost having to run.
  At("CanvasUI/Boosts/CapacityTimer").SetActive(true);
  Hud* hud = Hud::Find(world());
  ASSERT_NE(hud, nullptr);
  // The layout runs after the change above, so that the drawing list includes the countdown.
  hud->Layout();
  const std::vector<HudElement*>& drawn = hud->drawList();
  // Returns the place in the drawing list, where a later element is painted over an earlier one.
  // An element that is not in the list gives the list's size, a place after all the others.
  const auto order = [&](const std::string& path) {
    const HudElement* element = At(path).GetComponent<HudElement>();
    return std::find(drawn.begin(), drawn.end(), element) - drawn.begin();
  };
  const auto backdrop = order("CanvasUI/Maps/MapPanel/Backdrop");
  // Needed before the comparisons: a backdrop missing from the list would get the highest place
  // and pass them all.
  ASSERT_LT(backdrop, static_cast<std::ptrdiff_t>(drawn.size()));
  EXPECT_GT(backdrop, order("CanvasUI/Boosts/CapacityTimer"));
  int buttons = 0;
  for (const char* button : {"RiderButton", "WheelieButton", "CapacityButton"}) {
    const std::string path = std::string("CanvasUI/Boosts/") + button;
    // Hidden buttons are skipped, and the count after the loop makes sure that the comparison
    // really ran for one of them.
    if (!Shown(path)) continue;
    ++buttons;
    EXPECT_GT(backdrop, order(path)) << button;
  }
  EXPECT_EQ(buttons, 1) << "one boost button shows after step 22";
}

}  // namespace
}  // namespace freshstand
