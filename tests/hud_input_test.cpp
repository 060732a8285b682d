// Presses on the HUD: buttons take them (the joystick stays still), taps click
// during the frame, a drag off a button cancels its click, sliders follow; on
// a high-DPI window a click in points hits the button drawn in pixels.
#include <gtest/gtest.h>

#include "platform/hud/hud.hpp"
#include "render/hud/joystick_input.hpp"

namespace freshstand {
namespace {

// A 1000×500 screen at reference scale: a joystick zone over the lower two
// thirds and a button at the bottom centre, inside that zone.
class HudPress : public ::testing::Test {
 protected:
  HudPress() : hud(Hud::Of(world)) {
    Entity& root = world.CreateEntity("UI");
    Canvas& canvas = root.AddComponent<Canvas>();
    canvas.referenceResolution = {1000, 500};
    zone = &world.CreateEntity("JoystickPanel", &root).AddComponent<HudJoystick>();
    button = &world.CreateEntity("Hire", &root).AddComponent<HudButton>();
    button->Place({0.5f, 1.f}, {0, -20}, {200, 80});  // spans x 400..600, y 400..480
    button->onClick.AddListener([this] { ++clicks; });
    hud.SetScreenSize({1000, 500});
    world.Frame(1.0 / 60);
  }
  void Tap(glm::vec2 at) {
    hud.PointerDown(kMousePointer, at);
    hud.PointerUp(kMousePointer, at);
  }

  World world;
  Hud& hud;
  HudJoystick* zone = nullptr;
  HudButton* button = nullptr;
  int clicks = 0;
};

TEST_F(HudPress, TapOnAButtonClicksItAndLeavesTheJoystickAlone) {
  const glm::vec2 onButton{500, 440};
  EXPECT_TRUE(hud.PointerDown(kMousePointer, onButton));
  EXPECT_TRUE(button->pressed());
  EXPECT_TRUE(world.input().primaryPointerHeld());  // held on the HUD too
  EXPECT_FALSE(hud.joystick().stickVisible());
  hud.PointerMove(kMousePointer, onButton + glm::vec2(6, 4));  // a wobble is still a tap
  hud.PointerUp(kMousePointer, onButton + glm::vec2(6, 4));
  EXPECT_FALSE(button->pressed());
  EXPECT_FALSE(world.input().primaryPointerHeld());
  EXPECT_EQ(clicks, 0);  // clicks happen in the frame
  world.Frame(1.0 / 60);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(world.input().joystick(), glm::vec2(0, 0));
  EXPECT_TRUE(world.input().taps().empty());
}

TEST_F(HudPress, PressesThatDoNotClick) {
  struct Case {
    const char* name;
    std::function<void(HudButton&)> setup;
    glm::vec2 press;
    glm::vec2 release;
    bool consumed;  // the press landed on the HUD, so the stick did not start
  };
  const auto nothing = [](HudButton&) {};
  const std::vector<Case> cases = {
      {"dragged off the button", nothing, {500, 440}, {700, 300}, true},
      {"greyed out", [](HudButton& b) { b.interactable = false; }, {500, 440}, {500, 440}, true},
      {"hidden", [](HudButton& b) { b.entity().SetActive(false); }, {500, 440}, {500, 440}, false},
      {"beside the button", nothing, {300, 440}, {300, 440}, false},
  };
  for (const Case& c : cases) {
    clicks = 0;
    button->interactable = true;
    button->entity().SetActive(true);
    c.setup(*button);
    world.Frame(1.0 / 60);
    EXPECT_EQ(hud.PointerDown(kMousePointer, c.press), c.consumed) << c.name;
    EXPECT_EQ(hud.joystick().stickVisible(), !c.consumed) << c.name;
    hud.PointerMove(kMousePointer, c.release);
    EXPECT_FALSE(button->pressed()) << c.name;
    hud.PointerUp(kMousePointer, c.release);
    world.Frame(1.0 / 60);
    EXPECT_EQ(clicks, 0) << c.name;
  }
}

TEST_F(HudPress, ScriptedTapsClickLikeRealOnes) {
  world.input().AddTap({550, 460});
  world.Frame(1.0 / 60);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(button->clickCount(), 1);
}

TEST_F(HudPress, AClickMayRewireItsOwnButton) {
  int second = 0;
  button->onClick.RemoveAllListeners();
  button->onClick.AddListener([&] { button->onClick.Replace([&] { ++second; }); });
  Tap({500, 440});
  world.Frame(1.0 / 60);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(button->onClick.listenerCount(), 1u);
  Tap({500, 440});
  world.Frame(1.0 / 60);
  EXPECT_EQ(second, 1);
}

TEST_F(HudPress, SliderFollowsTheDragAndNotifiesInTheFrame) {
  HudSlider& slider = world.CreateEntity("Music", world.FindRoot("UI")).AddComponent<HudSlider>();
  slider.Place({0.5f, 0.f}, {0, 200}, {440, 40});  // x 280..720; the handle travels 300..700
  std::vector<float> seen;
  slider.onValueChanged.AddListener([&](float v) { seen.push_back(v); });
  world.Frame(1.0 / 60);
  EXPECT_TRUE(hud.PointerDown(kMousePointer, {400, 220}));
  hud.PointerMove(kMousePointer, {600, 230});
  EXPECT_TRUE(seen.empty());
  world.Frame(1.0 / 60);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_FLOAT_EQ(slider.value(), 0.75f);
  EXPECT_FALSE(hud.joystick().stickVisible());
  hud.PointerMove(kMousePointer, {900, 230});  // past the end: kept at 1
  hud.PointerUp(kMousePointer, {900, 230});
  world.Frame(1.0 / 60);
  EXPECT_FLOAT_EQ(slider.value(), 1.f);
  slider.SetValue(1.f);  // no change, no call
  EXPECT_EQ(seen.size(), 2u);
}

// A window of 500x250 points drawn in 1000x500 pixels: the HUD lays out the
// pixels, the mouse reports points. A click where the button is drawn hits it.
TEST_F(HudPress, OnAHighDensityScreenAClickInPointsHitsTheButtonDrawnInPixels) {
  const glm::ivec2 points(500, 250), pixels(1000, 500);
  const glm::vec2 drawnAt = button->screenRect().center();  // (500, 440) in pixels
  const glm::vec2 clickAt = drawnAt / 2.f;                  // where the player sees it: (250, 220) in points
  const glm::vec2 at = render::JoystickInput::PointsToPixels(clickAt, points, pixels);
  EXPECT_EQ(at, drawnAt);
  Tap(at);
  world.Frame(1.0 / 60);
  EXPECT_EQ(clicks, 1);
  // Taken as pixels, the same click would land in the joystick's zone, above the button.
  EXPECT_EQ(hud.PointerTargetAt(clickAt), nullptr);
  EXPECT_EQ(render::JoystickInput::PointsToPixels(clickAt, {0, 0}, pixels), clickAt) << "no window yet";
}

}  // namespace
}  // namespace freshstand
