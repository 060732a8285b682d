// The built-in player's rules on the tutorial's tiny map: it walks the
// character to the arrow's target with the joystick and stands there with
// the pointer up; it taps the primary button of a panel that opens by the
// target, and closes a panel that opens anywhere else, through taps the HUD
// turns into clicks; a special order filled, it opens the order's reward
// panel from its button and presses "Get".
#include "autoplay/auto_player.hpp"

#include <gtest/gtest.h>

#include <string>

#include "guidance_rig.hpp"
#include "platform/hud/hud.hpp"
#include "player/player_movement.hpp"
#include "ui/special_order_hud.hpp"

namespace freshstand {
namespace {

using testing::kGuidanceMap;

constexpr double kFrame = 1.0 / 60.0;

class AutoPlayerTest : public ::testing::Test {
 protected:
  AutoPlayerTest() {
    auto& movement = rig.player.AddComponent<Quenholt::PlayerMovement>();
    movement._rigidbody = rig.player.GetComponent<Rigidbody>();
    movement._cameraTransform = &rig.camera;
    movement.TryFindJoystick();
    Helper::GameFlow& step = rig.AddStep(kTarget, "Walk over there.");
    step.isArrow = true;
  }
  // The built-in player's input, then the frame, for `seconds`.
  void Play(double seconds) {
    for (double t = 0; t < seconds; t += kFrame) {
      player.Drive(world.input());
      world.Frame(kFrame);
    }
  }
  float DistanceToTarget() const {
    const glm::vec3 p = rig.player.transform().position();
    return glm::length(glm::vec2(p.x - kTarget.x, p.z - kTarget.z));
  }
  // A two-button panel shown now: a wide "Hire" and a small "Close".
  void OpenPanel() {
    Entity& panel = world.CreateEntity("Panel", &rig.canvas);
    panel.AddComponent<HudPanel>().Place({0.5f, 0.5f}, {0.f, 0.f}, {500.f, 300.f});
    hire = &world.CreateEntity("Hire", &panel).AddComponent<HudButton>();
    hire->Place({0.5f, 0.5f}, {0.f, 40.f}, {240.f, 90.f});
    close = &world.CreateEntity("Close", &panel).AddComponent<HudButton>();
    close->Place({1.f, 0.f}, {-30.f, 30.f}, {50.f, 50.f});
    hire->onClick.AddListener([this] { ++hires; });
    close->onClick.AddListener([&panel] { panel.SetActive(false); });
  }

  static constexpr glm::vec3 kTarget{24.f, 0.f, 18.f};  // 30 m: three seconds of running
  PrefStore store;
  GlobalData::Binding binding{store, [] { return std::string(kGuidanceMap); }};
  World world{3};
  testing::GuidanceRig rig{world, store};
  AutoPlayer player{world};
  HudButton* hire = nullptr;
  HudButton* close = nullptr;
  int hires = 0;
};

TEST_F(AutoPlayerTest, WalksToTheArrowsTargetAndStandsThereWithThePointerUp) {
  Play(0.5);
  ASSERT_TRUE(rig.arrow.activeSelf());
  ASSERT_EQ(rig.arrowController.target3D.get(), rig.objects[0]);
  Play(3.5);
  EXPECT_LT(DistanceToTarget(), AutoPlayer::kArriveDistance + 0.2f);
  EXPECT_EQ(world.input().joystick(), glm::vec2(0.f));
  EXPECT_FALSE(world.input().primaryPointerHeld());
}

TEST_F(AutoPlayerTest, AtTheTargetItPressesThePanelsPrimaryButtonThenClosesIt) {
  Play(4);
  ASSERT_LT(DistanceToTarget(), 1.f);
  OpenPanel();
  Play(3);
  // The step does not move on here, so it tries a few times, then closes the panel.
  EXPECT_EQ(hires, AutoPlayer::kMaxPressesPerPanel);
  EXPECT_EQ(close->clickCount(), 1);
}

TEST_F(AutoPlayerTest, AwayFromTheTargetItClosesAPanelInsteadOfBuying) {
  Play(1.2);  // past the HUD's own buttons, still far from the target
  ASSERT_GT(DistanceToTarget(), AutoPlayer::kPanelNearDistance);
  OpenPanel();
  Play(1.5);
  EXPECT_EQ(hires, 0);
  EXPECT_EQ(close->clickCount(), 1);
}

// Started from the splash, the map becomes the active scene seconds into the run: the buttons its HUD
// shows in its own first second are still the HUD's, not a panel to press or to stop for.
TEST_F(AutoPlayerTest, AMapActiveAfterTheSplashKeepsItsHudButtonsOutOfItsPanels) {
  Play(1.5);
  world.SetActiveScene(world.activeScene() + 1);
  HudButton& settings = world.CreateEntity("SettingsButton", &rig.canvas).AddComponent<HudButton>();
  settings.Place({1.f, 0.f}, {-60.f, 60.f}, {90.f, 90.f});
  Play(3);
  EXPECT_EQ(settings.clickCount(), 0);
  EXPECT_LT(DistanceToTarget(), 1.f) << "it walked on to the target";
  OpenPanel();
  Play(3);
  EXPECT_EQ(hires, AutoPlayer::kMaxPressesPerPanel) << "a panel of the map is still pressed";
}

TEST_F(AutoPlayerTest, AModalPanelOpenAtTheStartIsLeftByItsLoneButtonNotItsDoublingOffer) {
  // The offline reward on a return: a screen-wide backdrop, "Claim" and "Claim2X" (an ad).
  Entity& offline = world.CreateEntity("OfflineReward", &rig.canvas);
  HudPanel& backdrop = world.CreateEntity("Backdrop", &offline).AddComponent<HudPanel>();
  backdrop.Place({0.f, 0.f}, {0.f, 0.f}, {0.f, 0.f});
  backdrop.anchorMax = {1.f, 1.f};
  backdrop.blocksPointer = true;
  HudButton& claim = world.CreateEntity("Claim", &offline).AddComponent<HudButton>();
  claim.Place({0.5f, 0.5f}, {-150.f, -100.f}, {220.f, 90.f});
  HudButton& doubled = world.CreateEntity("Claim2X", &offline).AddComponent<HudButton>();
  doubled.Place({0.5f, 0.5f}, {150.f, -100.f}, {260.f, 90.f});
  claim.onClick.AddListener([&offline] { offline.SetActive(false); });
  Play(2);
  EXPECT_EQ(claim.clickCount(), 1);
  EXPECT_EQ(doubled.clickCount(), 0);
  EXPECT_FALSE(offline.activeSelf());
}

TEST_F(AutoPlayerTest, AFilledSpecialOrderIsCollectedFromItsRewardPanel) {
  // The delivery boy's button on the HUD, and his reward panel with "Get", closed.
  SpecialOrderHud& orders = world.CreateEntity("SpecialOrders", &rig.canvas).AddComponent<SpecialOrderHud>();
  HudButton& main = world.CreateEntity("DeliveryButton", &rig.canvas).AddComponent<HudButton>();
  main.Place({1.f, 0.5f}, {-80.f, 0.f}, {120.f, 120.f});
  Entity& panel = world.CreateEntity("DeliveryPanel", &rig.canvas);
  panel.AddComponent<HudPanel>().Place({0.5f, 0.5f}, {0.f, 0.f}, {400.f, 300.f});
  HudButton& get = world.CreateEntity("Get", &panel).AddComponent<HudButton>();
  get.Place({0.5f, 0.5f}, {0.f, -80.f}, {200.f, 80.f});
  orders.MainSpecialButton = &main;
  orders.SpeicalOrderPanel = &panel;
  orders.GetButton = &get;
  panel.SetActive(false);
  orders.SetGetPressable(SpecialOrderKind::DeliveryBoy, false);
  // Taking the reward ends the order, as the delivery boy does.
  get.onClick.AddListener([&orders] {
    orders.SetGetPressable(SpecialOrderKind::DeliveryBoy, false);
    orders.ShowRewardPanel(SpecialOrderKind::DeliveryBoy, false);
  });
  Play(3);
  EXPECT_EQ(main.clickCount(), 0) << "an order still open is left alone";
  orders.SetGetPressable(SpecialOrderKind::DeliveryBoy, true);
  Play(2);
  EXPECT_EQ(main.clickCount(), 1);
  EXPECT_EQ(get.clickCount(), 1);
}

}  // namespace
}  // namespace freshstand
