// The joystick: a floating stick from pointer drags, keys and a gamepad stick
// feeding one direction, the strongest winning; the game's reset and a
// hidden joystick panel take it away until the player lets go. Keys and the
// gamepad hold the pointer as a finger on the stick does.
#include "platform/hud/joystick.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "platform/hud/hud.hpp"
#include "render/hud/joystick_input.hpp"

namespace freshstand {
namespace {

// With a radius of 100 pixels a drag reads as a percentage: 50 pixels give a deflection of 0.5.
constexpr float kRadius = 100.f;
// One over the square root of two: each component of a direction of length 1 at 45 degrees.
constexpr float kDiagonal = 0.70710678f;

// The name goes into the message because the checks run in loops over tables, where the line alone
// would not tell which row failed.
void ExpectNear(glm::vec2 got, glm::vec2 want, const char* name) {
  EXPECT_NEAR(got.x, want.x, 1e-4f) << name;
  EXPECT_NEAR(got.y, want.y, 1e-4f) << name;
}

TEST(Joystick, PointerDragsGiveOffsetOverRadiusWithYUp) {
  struct Case {
    const char* name;
    std::vector<glm::vec2> drags;  // offsets from the press, screen pixels (y down)
    glm::vec2 direction;
    glm::vec2 knob;  // offset of the knob from the base
  };
  // The direction is the offset from the base over the radius, with y turned over and the length
  // held to 1. For {200, -200} the offset is about 283 pixels long, so the knob stops on the rim
  // at 70.7 pixels each way. The row with two drags shows that the offset is measured from the
  // press and not from the drag before: {-30, 40} gives {-0.3, -0.4}.
  const std::vector<Case> cases = {
      {"no drag", {}, {0, 0}, {0, 0}},
      {"half right", {{50, 0}}, {0.5f, 0}, {50, 0}},
      {"up the screen is +y", {{0, -100}}, {0, 1}, {0, -100}},
      {"past the rim is clamped", {{0, 300}}, {0, -1}, {0, 100}},
      {"diagonal past the rim", {{200, -200}}, {kDiagonal, kDiagonal}, {70.710678f, -70.710678f}},
      {"the last drag counts", {{100, 0}, {-30, 40}}, {-0.3f, -0.4f}, {-30, 40}},
  };
  for (const Case& c : cases) {
    Joystick stick;
    const glm::vec2 base{400, 300};
    // The press alone fixes the base and shows the stick, as the row without a drag checks; drags
    // move the knob and leave the base where it is.
    stick.Press(base, kRadius);
    for (glm::vec2 d : c.drags) stick.Drag(base + d);
    EXPECT_TRUE(stick.stickVisible()) << c.name;
    EXPECT_EQ(stick.base(), base) << c.name;
    ExpectNear(stick.direction(), c.direction, c.name);
    ExpectNear(stick.knob() - base, c.knob, c.name);
    stick.Release();
    EXPECT_FALSE(stick.stickVisible()) << c.name;
    EXPECT_EQ(stick.direction(), glm::vec2(0, 0)) << c.name;
  }
}

TEST(Joystick, KeysAndGamepadFeedTheSameDirection) {
  struct Case {
    const char* name;
    JoystickKeys keys;
    glm::vec2 pad;
    glm::vec2 direction;
    JoystickSource source;
  };
  // The gamepad rows fit a dead zone of 0.2 with the rest stretched back to the full range: 0.6
  // gives (0.6 - 0.2) / 0.8 = 0.5, and 1 stays 1. The push {0.15, 0.1} is about 0.18 long and
  // counts as none. The gamepad's y is already up here, so unlike a drag it is not turned over.
  // Where nothing deflects the stick, as with two opposite keys, the source is None.
  const std::vector<Case> cases = {
      {"up", {.up = true}, {0, 0}, {0, 1}, JoystickSource::Keys},
      {"left", {.left = true}, {0, 0}, {-1, 0}, JoystickSource::Keys},
      {"diagonal is normalised",
       {.right = true, .down = true},
       {0, 0},
       {kDiagonal, -kDiagonal},
       JoystickSource::Keys},
      {"opposite keys cancel", {.left = true, .right = true}, {0, 0}, {0, 0}, JoystickSource::None},
      {"pad inside the dead zone", {}, {0.15f, 0.1f}, {0, 0}, JoystickSource::None},
      {"pad rescaled past the dead zone", {}, {0.6f, 0}, {0.5f, 0}, JoystickSource::Gamepad},
      {"pad full", {}, {0, -1}, {0, -1}, JoystickSource::Gamepad},
      {"a full key beats a half stick", {.up = true}, {0.6f, 0}, {0, 1}, JoystickSource::Keys},
  };
  for (const Case& c : cases) {
    Joystick stick;
    stick.SetKeys(c.keys);
    stick.SetGamepad(c.pad);
    ExpectNear(stick.direction(), c.direction, c.name);
    EXPECT_EQ(stick.source(), c.source) << c.name;
  }
}

// The sources are compared by the length of their direction and the winner is taken whole, never
// added to the others: 0.3 to the right and 0.5 up give {0, 0.5}, not a slanted mix.
TEST(Joystick, StrongestSourceWins) {
  Joystick stick;
  stick.Press({0, 0}, kRadius);
  stick.Drag({30, 0});          // 0.3 right
  stick.SetGamepad({0, 0.6f});  // 0.5 up after the dead zone
  ExpectNear(stick.direction(), {0, 0.5f}, "gamepad beats a short drag");
  stick.Drag({0, -90});  // 0.9 up
  ExpectNear(stick.direction(), {0, 0.9f}, "a long drag beats the gamepad");
  EXPECT_EQ(stick.source(), JoystickSource::Pointer);
}

// Steering without a pointer means a direction that really comes from keys or the gamepad: a key
// that is down is not enough if it is cancelled, held back by a reset or disabled, and a drag does
// not count.
TEST(Joystick, KeysAndGamepadSteerWithoutAPointerWhileTheyDeflectIt) {
  struct Case {
    const char* name;
    std::function<void(Joystick&)> act;
    bool steered;
  };
  const std::vector<Case> cases = {
      {"nothing", [](Joystick&) {}, false},
      {"a key", [](Joystick& j) { j.SetKeys({.up = true}); }, true},
      {"opposite keys cancel", [](Joystick& j) { j.SetKeys({.left = true, .right = true}); }, false},
      {"a stick inside the dead zone",
       [](Joystick& j) {
         j.SetGamepad({0.15f, 0});
       },
       false},
      {"a stick past the dead zone",
       [](Joystick& j) {
         j.SetGamepad({0, -0.5f});
       },
       true},
      {"a drag alone",
       [](Joystick& j) {
         j.Press({0, 0}, kRadius);
         j.Drag({50, 0});
       },
       false},
      {"a key held through a reset",
       [](Joystick& j) {
         // The key has to be down before the reset, since it is the input held at that moment that
         // stays without effect.
         j.SetKeys({.up = true});
         j.Reset();
       },
       false},
      {"a key while disabled",
       [](Joystick& j) {
         j.SetKeys({.up = true});
         j.SetEnabled(false);
       },
       false},
  };
  for (const Case& c : cases) {
    Joystick stick;
    c.act(stick);
    EXPECT_EQ(stick.steeredWithoutPointer(), c.steered) << c.name;
  }
}

// After a reset each source stays at zero until it has been let go once: the keys by having none
// down, the gamepad by coming back into its dead zone, the pointer by a release.
TEST(Joystick, ResetHoldsEverySourceAtZeroUntilItLetsGo) {
  Joystick stick;
  stick.Press({0, 0}, kRadius);
  stick.Drag({0, -50});
  stick.SetKeys({.up = true});
  stick.SetGamepad({1, 0});
  stick.Reset();
  EXPECT_FALSE(stick.stickVisible());
  stick.Drag({0, -80});  // the same finger keeps moving
  // Pressing another key beside the held one is not letting go, and neither is a gamepad that
  // eases from 1 to 0.9.
  stick.SetKeys({.left = true, .up = true});
  stick.SetGamepad({0.9f, 0});
  EXPECT_EQ(stick.direction(), glm::vec2(0, 0));

  // The empty set is the release the keys were waiting for; without it the next press would still
  // count as held.
  stick.SetKeys({});
  stick.SetKeys({.left = true});
  ExpectNear(stick.direction(), {-1, 0}, "keys pressed again");
  // The keys are cleared first, because a full key would be as strong as the full gamepad push
  // that follows.
  stick.SetKeys({});
  // 0.05 is not quite centred but lies inside the dead zone, which is enough to free the gamepad.
  stick.SetGamepad({0.05f, 0});
  stick.SetGamepad({0, 1});
  ExpectNear(stick.direction(), {0, 1}, "gamepad back through its dead zone");
  // The gamepad is centred so that its full push does not beat the coming drag of 50 pixels, which
  // is worth only 0.5.
  stick.SetGamepad({0, 0});
  stick.Release();
  stick.Press({10, 10}, kRadius);
  stick.Drag({60, 10});
  ExpectNear(stick.direction(), {0.5f, 0}, "a new press");
}

// The joystick inside a HUD on a 1200×600 screen at reference scale.
class HudJoystickTest : public ::testing::Test {
 protected:
  // The screen matches the canvas's reference resolution, so the base radius of 100 is also 100
  // screen pixels and drags can be read as in the tests above.
  HudJoystickTest() : hud(Hud::Of(world)) {
    Entity& root = world.CreateEntity("UI");
    root.AddComponent<Canvas>().referenceResolution = {1200, 600};
    zone = &world.CreateEntity("JoystickPanel", &root).AddComponent<HudJoystick>();
    zone->baseRadius = kRadius;
    hud.SetScreenSize({1200, 600});
    world.Frame(1.0 / 60);
  }
  // Members are built in the order they are declared, and the HUD is looked up from the world, so
  // the world has to stay above it.
  World world;
  Hud& hud;
  HudJoystick* zone = nullptr;
};

TEST_F(HudJoystickTest, ADragInTheZoneSteersAndReleasingStops) {
  // The press returns false although it starts the stick. The move after it is 50 pixels up over a
  // radius of 100, hence 0.5.
  EXPECT_FALSE(hud.PointerDown(kMousePointer, {300, 450}));
  hud.PointerMove(kMousePointer, {300, 400});
  ExpectNear(world.input().joystick(), {0, 0.5f}, "half up");
  EXPECT_TRUE(world.input().primaryPointerHeld());
  hud.PointerUp(kMousePointer, {300, 400});
  EXPECT_EQ(world.input().joystick(), glm::vec2(0, 0));
  EXPECT_FALSE(hud.joystick().stickVisible());
  EXPECT_TRUE(world.input().taps().empty());  // a drag is no tap
}

// A press outside the zone still holds the pointer, but neither it nor the move after it brings up
// the stick.
TEST_F(HudJoystickTest, APressAboveTheZoneDoesNotStartTheStick) {
  hud.PointerDown(kMousePointer, {300, 100});  // the upper third
  hud.PointerMove(kMousePointer, {400, 100});
  EXPECT_FALSE(hud.joystick().stickVisible());
  EXPECT_EQ(world.input().joystick(), glm::vec2(0, 0));
  EXPECT_TRUE(world.input().primaryPointerHeld());
}

TEST_F(HudJoystickTest, ASecondFingerNeitherSteersNorStealsTheStick) {
  hud.PointerDown(1, {300, 450});
  hud.PointerDown(2, {900, 450});
  // If this finger steered, its 150 pixels upward would give {0, 1}; the expected {1, 0} can come
  // only from the first finger's 100 pixels to the right.
  hud.PointerMove(2, {900, 300});
  hud.PointerMove(1, {400, 450});
  ExpectNear(world.input().joystick(), {1, 0}, "first finger steers");
  hud.PointerUp(1, {400, 450});
  EXPECT_TRUE(world.input().primaryPointerHeld());  // the second is still down
  // The stick is not handed on to the finger that is still down, though the pointer counts as held
  // until that one lifts too.
  EXPECT_EQ(world.input().joystick(), glm::vec2(0, 0));
  hud.PointerUp(2, {900, 300});
  EXPECT_FALSE(world.input().primaryPointerHeld());
}

TEST_F(HudJoystickTest, TheGamesResetAndAHiddenPanelTakeTheStickAway) {
  struct Case {
    const char* name;
    std::function<void()> takeAway;
    std::function<void()> giveBack;
  };
  // The reset happens once and needs nothing undone, while the hidden panel has to be shown again
  // before the stick can come back.
  const std::vector<Case> cases = {
      {"reset", [this] { world.input().ResetJoystick(); }, [] {}},
      {"panel hidden", [this] { zone->entity().SetActive(false); },
       [this] { zone->entity().SetActive(true); }},
  };
  for (const Case& c : cases) {
    hud.PointerDown(kMousePointer, {300, 450});
    hud.PointerMove(kMousePointer, {350, 450});
    // A finger and a key both steer when the stick is taken away, so the zero below shows that
    // both are cut off.
    hud.SetJoystickKeys({.up = true});
    ASSERT_GT(glm::length(world.input().joystick()), 0.f) << c.name;
    c.takeAway();
    world.Frame(1.0 / 60);
    EXPECT_EQ(world.input().joystick(), glm::vec2(0, 0)) << c.name;
    c.giveBack();
    // The panel is back, but the finger and the key have been down all along, so the stick must
    // stay away until they let go.
    world.Frame(1.0 / 60);
    hud.PointerMove(kMousePointer, {400, 450});  // still held: nothing
    EXPECT_FALSE(hud.joystick().stickVisible()) << c.name;
    EXPECT_EQ(world.input().joystick(), glm::vec2(0, 0)) << c.name;
    // Both sources let go here; the new press and its 100 pixels upward then give the full {0, 1}.
    hud.PointerUp(kMousePointer, {400, 450});
    hud.SetJoystickKeys({});
    hud.PointerDown(kMousePointer, {300, 450});
    hud.PointerMove(kMousePointer, {300, 350});
    ExpectNear(world.input().joystick(), {0, 1}, c.name);
    // The rows share one HUD, so each has to leave the pointer up and the keys clear for the next.
    hud.PointerUp(kMousePointer, {300, 350});
  }
}

TEST_F(HudJoystickTest, KeysSteerOnlyWhileThePanelIsShown) {
  hud.SetJoystickKeys({.left = true});
  ExpectNear(world.input().joystick(), {-1, 0}, "shown");
  // The key is let go before the panel is hidden and pressed afresh afterwards, so the zero comes
  // from the hidden panel and not from a key still waiting for its release.
  hud.SetJoystickKeys({});
  zone->entity().SetActive(false);
  world.Frame(1.0 / 60);
  hud.SetJoystickKeys({.left = true});
  EXPECT_EQ(world.input().joystick(), glm::vec2(0, 0));
}

// With no finger, key or gamepad in use, the HUD's frames must leave alone a direction that was
// set on the input directly, as a script does.
TEST_F(HudJoystickTest, ScriptedInputIsNotOverwritten) {
  world.input().SetJoystick({0, 1});
  world.Frame(1.0 / 60);
  world.Frame(1.0 / 60);
  EXPECT_EQ(world.input().joystick(), glm::vec2(0, 1));
}

// The window's devices as SDL delivers them, through JoystickInput.
class DeviceSteeringTest : public HudJoystickTest {
 protected:
  // Only the type and the scancode are filled in; the braces set the rest of the event to zero.
  // Scancodes name a key by its place on the keyboard, whatever the layout.
  static SDL_Event Key(SDL_Scancode key, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = key;
    return e;
  }
  // Takes x from -1 to 1 and scales it to SDL's 16-bit axis values, so 0.8 becomes 26213. Only the
  // horizontal axis is sent.
  static SDL_Event Stick(float x) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
    e.caxis.value = static_cast<Sint16>(x * 32767.f);
    return e;
  }
  static SDL_Event Mouse(bool down) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 300;  // inside the joystick's zone
    e.button.y = 450;
    return e;
  }
  // One object serves all rows of a test, so every row has to end with its keys, gamepad and mouse
  // let go.
  render::JoystickInput devices{nullptr};
};

TEST_F(DeviceSteeringTest, KeysAndTheGamepadHoldThePointerWhileTheySteer) {
  struct Step {
    SDL_Event event;
    bool held;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
  };
  // Each step is an event and whether the pointer must count as held right after it. A gamepad at
  // 0.1 is inside the dead zone and does not hold it, at 0.8 it does. In the last two rows mouse
  // and key overlap: whichever lets go first, the hold lasts until the other lets go as well.
  const std::vector<Case> cases = {
      {"a key", {{Key(SDL_SCANCODE_W, true), true}, {Key(SDL_SCANCODE_W, false), false}}},
      {"an arrow", {{Key(SDL_SCANCODE_LEFT, true), true}, {Key(SDL_SCANCODE_LEFT, false), false}}},
      {"the gamepad", {{Stick(0.1f), false}, {Stick(0.8f), true}, {Stick(0.f), false}}},
      {"the mouse lets go while a key steers",
       {{Mouse(true), true},
        {Key(SDL_SCANCODE_D, true), true},
        {Mouse(false), true},
        {Key(SDL_SCANCODE_D, false), false}}},
      {"a key lets go while the mouse is down",
       {{Mouse(true), true},
        {Key(SDL_SCANCODE_W, true), true},
        {Key(SDL_SCANCODE_W, false), true},
        {Mouse(false), false}}},
  };
  for (const Case& c : cases) {
    for (std::size_t k = 0; k < c.steps.size(); ++k) {
      devices.HandleEvent(c.steps[k].event, hud);
      EXPECT_EQ(world.input().primaryPointerHeld(), c.steps[k].held) << c.name << ", step " << k;
    }
  }
}

// The same W key holds the pointer in the test above; with the panel hidden it steers nothing and
// so holds nothing.
TEST_F(DeviceSteeringTest, KeysDoNotHoldThePointerWhileTheJoystickIsHidden) {
  zone->entity().SetActive(false);
  world.Frame(1.0 / 60);
  devices.HandleEvent(Key(SDL_SCANCODE_W, true), hud);
  EXPECT_FALSE(world.input().primaryPointerHeld());
}

}  // namespace
}  // namespace freshstand
