// A HUD marker pinned over a point of the world (the full marker over the
// character): it stands over the point, lifted, and follows the screen's
// size from frame to frame though it looks the HUD up only once.
#include "ui/hud_world_anchor.hpp"

#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "platform/hud/hud.hpp"
#include "platform/hud/hud_widgets.hpp"
#include "platform/visual/camera.hpp"
#include "platform/world/world.hpp"

namespace freshstand {
namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr float kLift = 30.f;

class HudWorldAnchorTest : public ::testing::Test {
 protected:
  HudWorldAnchorTest() {
    camera.SetTag("MainCamera");
    camera.transform().SetPosition({0.f, 12.f, -12.f});
    camera.transform().LookAt({0.f, 0.f, 0.f});
    canvas.AddComponent<Canvas>();
    anchor.target = &target;
    anchor.worldOffset = {0.f, 2.f, 0.f};
    anchor.liftPixels = kLift;
    target.transform().SetPosition({3.f, 0.f, 1.f});
  }

  // The marker's drawn centre against the point it should stand over, for this frame's screen.
  void ExpectOverTheTarget(const char* what) {
    world.Frame(kFrame);
    Hud& hud = Hud::Of(world);
    hud.Layout();
    const glm::vec2 size(hud.screenSize());
    const float scale = canvas.GetComponent<Canvas>()->ScaleFor(size);
    const glm::vec2 expected =
        glm::vec2(view.WorldToScreen(target.transform().position() + anchor.worldOffset, size)) -
        glm::vec2(0.f, kLift * scale);
    const glm::vec2 drawn = marker.screenRect().center();
    EXPECT_NEAR(drawn.x, expected.x, 0.5f) << what;
    EXPECT_NEAR(drawn.y, expected.y, 0.5f) << what;
  }

  World world{3};
  Entity& camera = world.CreateEntity("MainCamera");
  Camera& view = camera.AddComponent<Camera>();
  Entity& canvas = world.CreateEntity("Canvas");
  Entity& tag = world.CreateEntity("MaxTag", &canvas);
  HudText& marker = tag.AddComponent<HudText>();
  HudWorldAnchor& anchor = tag.AddComponent<HudWorldAnchor>();
  Entity& target = world.CreateEntity("Player");
};

TEST_F(HudWorldAnchorTest, StandsOverItsPointLiftedOnEveryScreenSize) {
  Hud::Of(world).SetScreenSize({1280, 720});
  ExpectOverTheTarget("the first screen");
  Hud::Of(world).SetScreenSize({800, 1200});
  target.transform().SetPosition({-2.f, 0.f, 4.f});
  ExpectOverTheTarget("a resized screen, the target moved");
}

}  // namespace
}  // namespace freshstand
