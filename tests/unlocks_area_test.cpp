// Locked areas: the tiered steps and the "K" label, the unlock and the
// follow-up of each kind, a partly paid pad after a restart, a pad already
// unlocked at load, and the two camera shows.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "area_rig.hpp"
#include "core/global_data.hpp"
#include "map_runtime_scenes.hpp"
#include "platform/maps/map_loader.hpp"
#include "platform/physics/collider.hpp"
#include "services_rig.hpp"

namespace freshstand {
namespace {

using Helper::AreaType;
using testing::AreaRig;
using testing::kAreaFrame;
using testing::kCashMap;

// Each test gets its own empty preference store, bound as the backing of GlobalData, so cash,
// prices and unlock flags written by one test cannot reach the next. The tests build their own
// World and AreaRig on top of it, and the store outlives those worlds, which is what lets a test
// imitate a restart.
class AreaTest : public ::testing::Test {
 protected:
  PrefStore store;
  // Declared after the store it refers to, so it is built later and destroyed first. The lambda
  // supplies the map name that ends up in the stored keys, such as "AreaPriceKitchenCashMap".
  GlobalData::Binding binding{store, [] { return std::string(kCashMap); }};
};

// The camera's heading in degrees (0 along +Z), and whether it looks at `point`.
float Heading(const glm::vec3& from, const glm::vec3& to) {
  // Passing x before z to atan2 measures the angle from +Z towards +X, so a point straight along
  // +X gives 90. Height is ignored.
  return glm::degrees(std::atan2(to.x - from.x, to.z - from.z));
}
// Gives the smallest unsigned angle between the camera's yaw and the direction to the point.
// Adding 540 before the modulo and taking 180 off after it handles the wrap: yaw 350 against
// heading 10 gives 340, then 880, then 160, then -20, so the error is 20 and not 340. Pitch is not
// checked.
float CameraHeadingError(const Camera& camera, const glm::vec3& point) {
  float d = std::fmod(camera.yaw - Heading(camera.Position(), point) + 540.f, 360.f) - 180.f;
  return std::abs(d);
}

// The step size needs both amounts to reach a tier. With 1000 left, 1000 cash pays 50 at once but
// 999 cash pays only 10, and with 9 left even 5000 cash pays 1. The cases sit on the tier edges
// for that reason.
TEST_F(AreaTest, TieredStepsFollowTheRemainingPriceAndTheCash) {
  struct Case {
    const char* what;
    int price;
    int cash;
    const char* shown;  // the label at load
    // What the first tick takes, before any later tick can fall into a lower tier.
    int firstStep;
  };
  const Case cases[] = {
      {"1000 left, 1000 cash", 1000, 1000, "1.00K", 50},
      {"1000 left, 999 cash", 1000, 999, "1.00K", 10},
      {"999 left, 5000 cash", 999, 5000, "999", 10},
      {"500 left, 500 cash", 500, 500, "500", 10},
      {"100 left, 100 cash", 100, 100, "100", 5},
      {"10 left, 10 cash", 10, 10, "10", 2},
      {"9 left, 5000 cash", 9, 5000, "9", 1},
      {"1 left, 1 cash", 1, 1, "1", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The store lives as long as the fixture, so without this a price or unlock saved by the
    // previous case would be loaded by the next one.
    store.DeleteAll();
    World world{3};
    AreaRig rig(world, AreaType::HR, c.price);
    GlobalData::SetCash(c.cash);
    world.Frame(kAreaFrame);
    EXPECT_EQ(rig.label.text, c.shown);
    // The tick interval shrinks as the price grows, since the default time is divided by the
    // price.
    EXPECT_FLOAT_EQ(rig.area.time, Area::kDefaultTimeToDeductCash / static_cast<float>(c.price));
    rig.StandOn();
    // Stopping at the first frame that shows a payment isolates a single step; running longer
    // would add later steps to the sums checked below.
    ASSERT_TRUE(world.RunUntil([&] { return rig.area.CashReduct > 0; }, 1.0, kAreaFrame));
    EXPECT_EQ(rig.area.CashReduct, c.firstStep);
    EXPECT_EQ(GlobalData::Cash(), c.cash - c.firstStep);
    EXPECT_EQ(rig.area.Price, c.price - c.firstStep);
  }
}

TEST_F(AreaTest, PaysExactlyThePriceThenOnlyPulsesTheCashWhenTheWalletRunsDry) {
  {
    // The enclosing braces destroy this world and rig before the store is cleared and the second
    // pair is built.
    World world{3};
    AreaRig rig(world, AreaType::HR, 2250);
    GlobalData::SetCash(5000);
    world.Frame(kAreaFrame);
    EXPECT_EQ(rig.label.text, "2.25K");
    rig.StandOn();
    ASSERT_TRUE(rig.PayUntilOpen());
    EXPECT_EQ(GlobalData::Cash(), 5000 - 2250) << "the steps land exactly on zero";
    // CashReduct adds up all that was paid into the pad, so at the end it equals the full price.
    EXPECT_EQ(rig.area.CashReduct, 2250);
  }
  store.DeleteAll();
  World world{3};
  AreaRig rig(world, AreaType::HR, 10);
  // Less cash than the price, so the pad must stall. The wallet also sets the tier: 10 left with
  // 10 cash would pay 2 per tick, but 5 cash pays 1.
  GlobalData::SetCash(5);
  world.Frame(kAreaFrame);
  rig.StandOn();
  rig.Run(2.0);
  EXPECT_EQ(GlobalData::Cash(), 0);
  EXPECT_EQ(rig.label.text, "5") << "1 per tick until the cash is gone";
  EXPECT_FALSE(rig.area.IsUnLocked);
  EXPECT_TRUE(rig.cash.cashPunch.isPlaying());
  EXPECT_FALSE(rig.cash.Playing("CashInvest"));
}

TEST_F(AreaTest, TheBarAndTheDrawnPadFillAsThePriceIsPaid) {
  World world{3};
  AreaRig rig(world, AreaType::HR, 400);
  // A quarter of the price, so payment stops by itself at a known point with 300 still to pay.
  GlobalData::SetCash(100);
  world.Frame(kAreaFrame);
  EXPECT_FLOAT_EQ(rig.BarFill(), 0.f) << "empty at the full price";
  rig.StandOn();
  rig.Run(5.0);
  ASSERT_EQ(GlobalData::Cash(), 0);
  // The two fills use different units: the bar is measured against a background 2 high, so 100 of
  // 400 gives 0.5, while the model's fill is the plain share, 0.25.
  EXPECT_NEAR(rig.BarFill(), 2.f * 100.f / 400.f, 1e-4f) << "a quarter of the background's height";
  EXPECT_NEAR(rig.barModel.fill, 0.25f, 1e-4f) << "the drawn pad shows the same share";
  // The marking is enlarged while the player stands on the pad and returns to scale 1 within half
  // a second of stepping off.
  EXPECT_NEAR(rig.marking.transform().localScale().x, Area::kAreaEntryScale, 1e-4f);
  rig.cash.StepOff();
  rig.Run(0.5);
  EXPECT_NEAR(rig.marking.transform().localScale().x, 1.f, 1e-4f);
}

// What every kind shares is checked in one loop; only the stored tutorial step differs. Kinds with
// a camera show still read 0 here because the step advances later, as the two show tests check.
TEST_F(AreaTest, AnUnlockShowsTheObjectStoresItAndRunsTheFollowUpOfItsKind) {
  struct Case {
    const char* what;
    AreaType type;
    int stepAtOnce;  // the stored tutorial step right after the unlock
  };
  const Case cases[] = {
      {"a dining table advances the tutorial", AreaType::DinningTable, 1},
      {"a machine advances the tutorial", AreaType::Machine, 1},
      {"a counter advances the tutorial", AreaType::Counter, 1},
      {"the staff room has no follow-up", AreaType::HR, 0},
      {"the upgrade room has no follow-up", AreaType::PlayerUpgradeRoom, 0},
      {"the special table does not advance the tutorial", AreaType::SpecialDinningTable, 0},
      {"the main door first plays its camera show", AreaType::MainDoor, 0},
      {"the drive-thru first plays its camera show", AreaType::DriveThruCounter, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    store.DeleteAll();
    World world{3};
    AreaRig rig(world, c.type, 30);
    GlobalData::SetCash(100);
    world.Frame(kAreaFrame);
    // The message and arrow must be present beforehand, or finding them gone after the unlock
    // would prove nothing.
    ASSERT_EQ(rig.dialog.text, "Step 0");
    ASSERT_TRUE(rig.arrow.activeSelf());
    rig.StandOn();
    ASSERT_TRUE(rig.PayUntilOpen());
    EXPECT_FALSE(rig.marking.activeSelf());
    EXPECT_TRUE(rig.kitchen.activeSelf());
    EXPECT_TRUE(rig.kitchenAnimator.GetBool("Create")) << "the object pops in";
    EXPECT_FALSE(rig.pad.GetComponent<Collider>()->enabled());
    EXPECT_TRUE(rig.cash.Playing("UnlockItem"));
    EXPECT_FALSE(rig.cash.Playing("CashInvest"));
    EXPECT_EQ(GlobalData::ReadInt("AreaKitchen" + std::string(kCashMap)), 1);
    EXPECT_EQ(GlobalData::Cash(), 70);
    EXPECT_FLOAT_EQ(rig.flow.CurrentProgressSteps, 2.f);
    EXPECT_TRUE(rig.progressBar.activeSelf()) << "the progress bar shows the gain";
    EXPECT_EQ(rig.dialog.text, "");
    EXPECT_FALSE(rig.arrow.activeSelf());
    EXPECT_EQ(rig.StoredStep(), c.stepAtOnce);

    // The player is still on the pad with 70 left, so further ticks would show up as missing cash.
    rig.Run(1.0);
    EXPECT_EQ(GlobalData::Cash(), 70) << "an open area takes nothing more";
    EXPECT_EQ(rig.area.CashReduct, 30);
  }
}

// A room's step completes inside it: once bought, the arrow shows the way on
// and the step's message comes back, and the step waits.
TEST_F(AreaTest, ABoughtRoomPointsTheArrowAtItsGuideAndKeepsItsStep) {
  for (AreaType type : {AreaType::HR, AreaType::PlayerUpgradeRoom}) {
    SCOPED_TRACE(static_cast<int>(type));
    store.DeleteAll();
    World world{3};
    AreaRig rig(world, type, 30);
    // The desk is a child of the object being bought, so the arrow's target lies inside the room
    // that the unlock reveals.
    Entity& desk = world.CreateEntity("Desk", &rig.kitchen);
    // The guide makes the difference: in the test above, which sets none, the same two kinds end
    // with the arrow hidden and the message empty.
    rig.area.GuideTo = &desk;
    GlobalData::SetCash(100);
    world.Frame(kAreaFrame);
    rig.StandOn();
    ASSERT_TRUE(rig.PayUntilOpen());
    EXPECT_TRUE(rig.arrow.activeSelf());
    EXPECT_EQ(rig.dialog.text, "Step 0");
    // Two more seconds would reveal a step that advances late instead of at the unlock.
    rig.Run(2.0);
    EXPECT_EQ(rig.StoredStep(), 0);
    EXPECT_TRUE(rig.arrow.activeSelf());
  }
}

TEST_F(AreaTest, APartlyPaidPadResumesAfterARestartFromItsStoredPrice) {
  {
    World world{3};
    AreaRig rig(world, AreaType::Machine, 1000);
    // Pays 600 of the 1000 and then runs dry, leaving 400 for the next session.
    GlobalData::SetCash(600);
    world.Frame(kAreaFrame);
    rig.StandOn();
    rig.Run(10.0);
    ASSERT_EQ(GlobalData::Cash(), 0);
    // The pause comes before the world is destroyed, and the store must then hold the 400 that is
    // left, not the full price.
    world.Pause(true);
  }
  EXPECT_EQ(GlobalData::GetAreaPricePref("Kitchen"), 400);
  // The first-visit flag goes with the stored price: it is 1 for a pad with a price on record and
  // 0 for an area that is already open.
  EXPECT_EQ(GlobalData::GetAreaFirstVisit("Kitchen"), 1);
  World world{3};
  AreaRig rig(world, AreaType::Machine, 1000);
  world.Frame(kAreaFrame);
  rig.Run(0.2);
  EXPECT_EQ(rig.area.Price, 400);
  // The full price stays 1000 beside the remaining 400 because the bar needs both: (1000 - 400) /
  // 1000 is 0.6, or 1.2 on a background 2 high. The tick interval uses the remaining price alone.
  EXPECT_FLOAT_EQ(rig.area.totalPrice, 1000.f);
  EXPECT_EQ(rig.label.text, "400");
  EXPECT_NEAR(rig.BarFill(), 2.f * 0.6f, 1e-4f) << "the bar shows what was paid";
  EXPECT_NEAR(rig.barModel.fill, 0.6f, 1e-4f);
  EXPECT_FLOAT_EQ(rig.area.time, Area::kDefaultTimeToDeductCash / 400.f) << "ticks from the remaining price";
  GlobalData::SetCash(1000);
  rig.StandOn();
  ASSERT_TRUE(rig.PayUntilOpen());
  EXPECT_EQ(GlobalData::Cash(), 600) << "the rest costs exactly what was left";
}

// A stored price is clamped to the range from 0 to the pad's own price. 5000 on a pad of 300 costs
// 300, and -20 becomes 0, so that pad opens for nothing once the player stands on it.
TEST_F(AreaTest, AStoredPriceOutsideThePadsPriceIsKeptWithinIt) {
  struct Case {
    const char* what;
    int stored;
    int asked;
  };
  const Case cases[] = {{"above the full price", 5000, 300}, {"below zero", -20, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    store.DeleteAll();
    // Marks the pad as visited, so that the price stored next is taken as the one to resume from.
    GlobalData::SetAreaFirstVisit("Kitchen", 1);
    GlobalData::SetAreaPricePref("Kitchen", c.stored);
    World world{3};
    AreaRig rig(world, AreaType::HR, 300);
    GlobalData::SetCash(1000);
    // Has to exist before the first frame, in which the stored price is read and reported once.
    testing::LogCapture log;
    world.Frame(kAreaFrame);
    EXPECT_EQ(log.Count("key \"AreaPriceKitchenCashMap\" holds " + std::to_string(c.stored)), 1);
    EXPECT_EQ(rig.area.Price, c.asked);
    rig.StandOn();
    ASSERT_TRUE(rig.PayUntilOpen());
    EXPECT_EQ(GlobalData::Cash(), 1000 - c.asked);
  }
}

TEST_F(AreaTest, AnAreaUnlockedAtLoadShowsItsObjectWithoutSoundPopOrFollowUp) {
  // Set before the world exists, so the area finds itself unlocked on its first frame.
  GlobalData::SetAreaPref("Kitchen", true);
  World world{3};
  AreaRig rig(world, AreaType::Machine, 30);
  // More than the price, so a wrongly active pad would have something to take.
  GlobalData::SetCash(100);
  world.Frame(kAreaFrame);
  EXPECT_TRUE(rig.area.IsUnLocked);
  EXPECT_TRUE(rig.kitchen.activeSelf());
  EXPECT_FALSE(rig.marking.activeSelf());
  EXPECT_FALSE(rig.kitchenAnimator.GetBool("Create"));
  EXPECT_FALSE(rig.pad.GetComponent<Collider>()->enabled());
  EXPECT_FALSE(rig.cash.Playing("UnlockItem"));
  rig.StandOn();
  rig.Run(1.0);
  EXPECT_EQ(GlobalData::Cash(), 100);
  EXPECT_EQ(rig.StoredStep(), 0);
  EXPECT_FLOAT_EQ(rig.flow.CurrentProgressSteps, 0.f);
  EXPECT_EQ(rig.dialog.text, "Step 0") << "the tutorial's message stays";
  world.Pause(true);
  EXPECT_EQ(GlobalData::GetAreaFirstVisit("Kitchen"), 0) << "an open area keeps no price";
}

TEST_F(AreaTest, TheOpeningShowZoomsInLooksAtTheShopAndTheCounterThenHandsBack) {
  World world{3};
  AreaRig rig(world, AreaType::MainDoor, 10);
  GlobalData::SetCash(100);
  world.Frame(kAreaFrame);
  Camera& camera = rig.cash.player.cameraView;
  Entity& character = rig.cash.player.player;
  rig.StandOn();
  ASSERT_TRUE(rig.PayUntilOpen());
  // Following is switched off for the show, so that it does not compete with the show for the
  // camera; the joystick panel is hidden along with it.
  EXPECT_FALSE(rig.follow.enabled());
  EXPECT_FALSE(rig.joystickPanel.activeSelf());
  // Kept to compare with the position after the show, which may differ by less than 0.5 units.
  const glm::vec3 cameraAt = camera.Position();

  // The two extra frames give the two-second zoom room to finish despite frame rounding.
  rig.Run(2.0 + 2 * kAreaFrame);
  EXPECT_NEAR(camera.size, 4.f, 1e-3f);
  rig.Run(1.0);
  EXPECT_LT(CameraHeadingError(camera, testing::kKitchenAt), 0.5f) << "the camera looks at the new shop";
  rig.Run(0.3);
  const glm::vec3 facing = character.transform().forward();
  // The character stands on the pad, so the expected facing runs from the pad to the counter.
  // Height is dropped from the actual facing, and a dot product above 0.99 allows about 8 degrees
  // of error.
  const glm::vec3 toCounter = glm::normalize(testing::kCounterAt - testing::kPadAt);
  EXPECT_GT(glm::dot(glm::normalize(glm::vec3(facing.x, 0.f, facing.z)), toCounter), 0.99f);
  EXPECT_TRUE(rig.cash.player.animator.IsTriggerSet("ChangeCloth_CafeOpen"));
  EXPECT_EQ(rig.StoredStep(), 0);
  EXPECT_NEAR(camera.size, 4.f, 1e-3f) << "the close-up holds";

  // Brings the show to about 9 seconds, by when the zoom is undone, following is on again and the
  // tutorial step is stored.
  rig.Run(4.7 + 1.0);
  EXPECT_NEAR(camera.size, Area::kPlayOrthoSize, 1e-3f);
  EXPECT_TRUE(rig.follow.enabled());
  EXPECT_EQ(rig.StoredStep(), 1) << "the tutorial moves on";
  EXPECT_EQ(glm::length(cameraAt - camera.Position()) < 0.5f, true) << "the camera turned, it did not travel";
  // The turn back to the character is checked only now, as it may still be running when following
  // is restored.
  rig.Run(1.2);
  EXPECT_LT(CameraHeadingError(camera, character.transform().position()), 0.5f);
  EXPECT_TRUE(rig.joystickPanel.activeSelf()) << "the next step gives the joystick back";
  EXPECT_EQ(rig.dialog.text, "Step 1");
}

TEST_F(AreaTest, TheDriveThruShowClosesInOnTheWindowHoldsAndHandsBack) {
  World world{3};
  AreaRig rig(world, AreaType::DriveThruCounter, 10);
  // Set on the area before the unlock; this show zooms to the area's own value, so the close-up
  // below is 6.
  rig.area.OrthoZoomCamera = 6.f;
  GlobalData::SetCash(100);
  world.Frame(kAreaFrame);
  Camera& camera = rig.cash.player.cameraView;
  rig.StandOn();
  ASSERT_TRUE(rig.PayUntilOpen());
  EXPECT_EQ(rig.flow.CacheCameraPosition, camera.Position());
  EXPECT_FALSE(rig.follow.enabled());
  EXPECT_FALSE(rig.joystickPanel.activeSelf());
  // The input is zeroed as well as the panel hidden, so a stick held at the unlock does not keep
  // steering the character.
  EXPECT_EQ(world.input().joystick(), glm::vec2(0.f));

  // Phases: turn 0..2 s, zoom in 2..4, hold 4..6, zoom out 6..7, turn back 7..7.5.
  rig.Run(1.0);
  EXPECT_NEAR(camera.size, 11.f, 1e-3f) << "it turns before it zooms";
  // The checks fall just inside or just past the phase edges: 2.05 s after the turn, 4.15 s after
  // the zoom in, 5.85 s late in the hold, 7.05 s after the zoom out and 7.55 s after the turn
  // back. Changing one wait shifts all later ones.
  rig.Run(1.05);
  EXPECT_LT(CameraHeadingError(camera, testing::kCounterAt), 0.5f) << "the camera looks at the window";
  rig.Run(2.1);
  EXPECT_NEAR(camera.size, 6.f, 1e-3f);
  rig.Run(1.7);
  EXPECT_NEAR(camera.size, 6.f, 1e-3f) << "the close-up holds";
  EXPECT_EQ(rig.StoredStep(), 0);
  rig.Run(1.2);
  EXPECT_NEAR(camera.size, Area::kPlayOrthoSize, 1e-3f);
  // The zoom is over but the turn back is not, so following must stay off until that ends.
  EXPECT_FALSE(rig.follow.enabled());
  rig.Run(0.5);
  EXPECT_TRUE(rig.follow.enabled());
  EXPECT_EQ(rig.StoredStep(), 1);
}

TEST(AreaMap, AMapConfiguresThePadItsPlaceholderAndTheObjectItOpens) {
  // Names starting with "./" are looked up below the pad's own entity, while "KitchenRoom" names
  // an entity elsewhere in the map. It is listed after the pad that refers to it, so references
  // must work regardless of order.
  constexpr const char* kMap = R"({
    "format": "freshstand-map", "version": 1, "name": "CashMap",
    "entities": [
      { "name": "Kitchen", "position": [4, 0, 0],
        "components": { "Collider": { "isTrigger": true, "radius": 1 },
                        "Area": { "Type": "Counter", "Price": 1500, "UnLockedObject": "KitchenRoom",
                                  "AreaObject": "./Marking", "PriceText": "./Marking",
                                  "BackgroundForFiller": "./Marking/Bar", "LooakAtCharacter": "KitchenRoom",
                                  "TimeToDeductCash": 3, "OrthoZoomCamera": 5 } },
        "children": [ { "name": "Marking", "components": { "WorldLabel": {} },
                        "children": [ { "name": "Bar", "scale": [1, 2, 1],
                                        "components": { "Model": { "mesh": "PricePad" } },
                                        "children": [ { "name": "Filler" } ] } ] } ] },
      { "name": "KitchenRoom", "active": false, "components": { "Animator": {} } }
    ] })";
  // This test does not use the fixture, so it makes its own store and binding, again with the
  // store first.
  PrefStore store;
  GlobalData::Binding binding{store, [] { return std::string(kCashMap); }};
  World world{1};
  const LoadResult loaded = LoadMapFromString(kMap, "area.json", world, testing::GameTypes());
  ASSERT_TRUE(loaded) << loaded.error;
  world.Frame(kAreaFrame);
  const auto* area = world.FindComponent<Area>();
  // Asserted rather than expected, since the lines below dereference the pointer.
  ASSERT_NE(area, nullptr);
  EXPECT_EQ(area->Type, AreaType::Counter);
  EXPECT_EQ(area->PriceText->text, "1.50K");
  // Taken from the y scale of the Bar entity, which is the background the filler is measured
  // against.
  EXPECT_FLOAT_EQ(area->parentSizeAtY, 2.f);
  // The map's TimeToDeductCash replaces the default: 3 seconds over a price of 1500 gives 0.002
  // seconds per tick.
  EXPECT_FLOAT_EQ(area->time, 3.f / 1500.f);
  EXPECT_FLOAT_EQ(area->OrthoZoomCamera, 5.f);
  EXPECT_EQ(GlobalData::GetAreaPricePref("Kitchen"), 1500) << "the first visit stores the full price";
}

}  // namespace
}  // namespace freshstand
