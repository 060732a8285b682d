// Pointing the way: the HUD arrow over its target, the edge indicator for a
// target off screen, and the kit's world-space pointer arrow.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "guidance_rig.hpp"
#include "platform/hud/hud.hpp"
#include "ui/guidance/pointer_arrow.hpp"

namespace freshstand {
namespace {

using testing::kGuidanceMap;

constexpr double kFrame = 1.0 / 60.0;

// Each test starts with one step at the origin, one frame already run and a target in view at (2,
// 0, 3); from there it moves the target or changes the screen.
class ArrowTest : public ::testing::Test {
 protected:
  ArrowTest() {
    rig.AddStep({0.f, 0.f, 0.f});
    world.Frame(kFrame);  // the camera settles behind the player at the origin
    target.transform().SetPosition({2.f, 0.f, 3.f});
  }
  // Points the arrow at the target and lays the HUD out for the frame.
  void PointAtTarget() {
    // The order counts: the arrow needs its target and must be active before the frame places it,
    // and Layout then works out the screenRect values that the tests read.
    rig.arrowController.SetTarget(&target);
    rig.arrow.SetActive(true);
    world.Frame(kFrame);
    Hud::Of(world).Layout();
  }
  glm::vec2 ScreenOf(glm::vec3 p) {
    return glm::vec2(rig.view.WorldToScreen(p, glm::vec2(Hud::Of(world).screenSize())));
  }
  float Scale() {
    // Converts canvas units to screen pixels. It is worked out from the current screen size on
    // each call, so it stays right after a resize. The controller's offsets and margins must be
    // multiplied by it before they are compared with pixels.
    return rig.canvas.GetComponent<Canvas>()->ScaleFor(glm::vec2(Hud::Of(world).screenSize()));
  }

  PrefStore store;
  GlobalData::Binding binding{store, [] { return std::string(kGuidanceMap); }};
  World world{2};
  testing::GuidanceRig rig{world, store};
  Entity& target = world.CreateEntity("Target");
};

TEST_F(ArrowTest, StandsOverItsTargetLiftedAndHidesTheIndicatorWhileTheTargetShows) {
  rig.arrowController.OffSetAtY = 40.f;
  PointAtTarget();
  // Screen Y grows downwards, so lifting the arrow means subtracting. At a scale of 0.5 an offset
  // of 40 puts it 20 pixels above the target.
  const glm::vec2 expected = ScreenOf(target.transform().position()) - glm::vec2(0.f, 40.f * Scale());
  const glm::vec2 drawn = rig.arrowImage->screenRect().center();
  EXPECT_NEAR(drawn.x, expected.x, 0.5f);
  EXPECT_NEAR(drawn.y, expected.y, 0.5f);
  EXPECT_TRUE(rig.arrowController.isVisible);
  EXPECT_FALSE(rig.indicator.activeSelf());
}

// The arrow keeps a handle to the HUD it found and reads its screen size
// every frame: a resized screen shows at once.
TEST_F(ArrowTest, FollowsAResizedScreen) {
  PointAtTarget();
  // Works out the expected point afresh at each call, because both the projection and the canvas
  // scale depend on the screen size.
  const auto expectOverTarget = [&](const char* what) {
    const glm::vec2 expected =
        ScreenOf(target.transform().position()) - glm::vec2(0.f, rig.arrowController.OffSetAtY * Scale());
    const glm::vec2 drawn = rig.arrowImage->screenRect().center();
    EXPECT_NEAR(drawn.x, expected.x, 0.5f) << what;
    EXPECT_NEAR(drawn.y, expected.y, 0.5f) << what;
  };
  // The frame has to come after the new size and Layout after the frame, or the rectangle would
  // still belong to the old screen.
  Hud::Of(world).SetScreenSize({800, 1200});
  world.Frame(kFrame);
  Hud::Of(world).Layout();
  expectOverTarget("portrait");
  Hud::Of(world).SetScreenSize({1920, 1080});
  world.Frame(kFrame);
  Hud::Of(world).Layout();
  expectOverTarget("wide");
}

// In every shape of screen the indicator stands on the line from the screen's
// centre to the target, at the edge less the margin, and points along it.
TEST_F(ArrowTest, AnOffScreenTargetGetsTheIndicatorAtTheEdgePointingAtIt) {
  struct Target {
    const char* what;
    glm::vec3 at;
  };
  const Target targets[] = {
      {"far right", {60.f, 0.f, 0.f}}, {"far ahead", {0.f, 0.f, 80.f}}, {"behind left", {-50.f, 0.f, -40.f}}};
  for (const glm::ivec2 shape : {glm::ivec2(1280, 720), glm::ivec2(720, 1280), glm::ivec2(2560, 1080)}) {
    Hud::Of(world).SetScreenSize(shape);
    // The camera's aspect is set by hand to match the screen, about 1.78, 0.56 and 2.37 for the
    // three shapes, so that projected points fit the size they are measured against.
    rig.view.aspect = static_cast<float>(shape.x) / static_cast<float>(shape.y);
    for (const Target& c : targets) {
      const std::string what =
          std::string(c.what) + " on " + std::to_string(shape.x) + "x" + std::to_string(shape.y);
      target.transform().SetPosition(c.at);
      PointAtTarget();
      EXPECT_FALSE(rig.arrowController.isVisible) << what;
      // An assertion rather than an expectation, because the position checks below mean nothing
      // for a hidden indicator.
      ASSERT_TRUE(rig.indicator.activeSelf()) << what;
      const glm::vec2 size(shape);
      const glm::vec2 at = rig.indicator.GetComponent<HudImage>()->screenRect().center();
      const float margin = rig.arrowController.edgeMargin * Scale();
      // Takes the nearer edge on each axis; the smaller of the two is the distance to the border.
      // On 1280x720 a centre at (1240, 300) gives (40, 300), so 40 is compared with the margin.
      const glm::vec2 fromEdge = glm::min(at, size - at);
      EXPECT_NEAR(std::min(fromEdge.x, fromEdge.y), margin, 1.f) << what << ": at the edge less the margin";
      EXPECT_GE(std::min(fromEdge.x, fromEdge.y), margin - 1.f) << what;
      const glm::vec2 toTarget = ScreenOf(c.at) - at;
      const glm::vec2 fromCentre = at - size * 0.5f;
      // The cross product is zero when both directions are parallel. Divided by the two lengths it
      // is the sine of the angle between them, so 0.01 allows about 0.6 degrees.
      const float cross = fromCentre.x * toTarget.y - fromCentre.y * toTarget.x;
      EXPECT_NEAR(cross / (glm::length(fromCentre) * glm::length(toTarget)), 0.f, 0.01f)
          << what << ": in line with the centre and the target";
      // The cross product is also zero for opposite directions, so the sign of the dot product is
      // needed to rule out an indicator on the far side.
      EXPECT_GT(glm::dot(fromCentre, toTarget), 0.f) << what << ": on the target's side";
      // Y is negated to turn downward screen coordinates into a counter-clockwise angle: a target
      // 100 right and 100 up, at (100, -100), gives 45 degrees.
      const float expected = glm::degrees(std::atan2(-toTarget.y, toTarget.x));
      EXPECT_NEAR(rig.arrowController.indicatorAngle, expected, 1.f) << what;
      // Turning the X axis by the indicator's own rotation shows where it is really drawn, which
      // the reported angle alone would not prove.
      const glm::vec3 pointing = rig.indicator.transform().localRotation() * glm::vec3(1.f, 0.f, 0.f);
      EXPECT_NEAR(glm::degrees(std::atan2(pointing.y, pointing.x)), expected, 1.f)
          << what << ": the drawn turn";
    }
  }
}

TEST_F(ArrowTest, TheIndicatorComesAndGoesWithTheArrow) {
  target.transform().SetPosition({60.f, 0.f, 0.f});
  PointAtTarget();
  ASSERT_TRUE(rig.indicator.activeSelf());
  // No frame runs between here and the second check, so the indicator must follow the arrow's
  // activation directly and not wait for the per-frame update.
  rig.arrow.SetActive(false);
  EXPECT_FALSE(rig.indicator.activeSelf());
  target.transform().SetPosition({1.f, 0.f, 1.f});
  rig.arrow.SetActive(true);
  EXPECT_TRUE(rig.indicator.activeSelf()) << "shown with the arrow";
  world.Frame(kFrame);
  EXPECT_FALSE(rig.indicator.activeSelf()) << "until the frame finds the target on screen";
}

TEST_F(ArrowTest, AnAreaPictureDecidesWhetherTheTargetShows) {
  Entity& picture = world.CreateEntity("Picture", &target);
  // Moves the picture off screen by its world position while its parent, the target, stays in
  // view, so the two would give opposite answers.
  picture.transform().SetPosition({70.f, 0.f, 0.f});
  PointAtTarget();
  ASSERT_TRUE(rig.arrowController.isVisible);
  rig.arrowController.a = &picture;
  world.Frame(kFrame);
  EXPECT_FALSE(rig.arrowController.isVisible);
  EXPECT_TRUE(rig.indicator.activeSelf());
}

// ---------------------------------------------------------------- the kit's pointer arrow

TEST(KitPointerArrow, FloatsBesideThePlayerTurnedTowardsTheTarget) {
  World world;
  Entity& player = world.CreateEntity("Player");
  // The pointer is never handed the player; this tag is the only link the test sets up.
  player.SetTag("Player");
  Entity& target = world.CreateEntity("Goal");
  target.transform().SetPosition({10.f, 0.f, 0.f});
  Entity& arrow = world.CreateEntity("Pointer");
  auto& pointer = arrow.AddComponent<Quenholt::PointerArrow>();
  pointer.Target = &target;
  pointer._distanceToPlayer = 2.f;
  pointer._positionOffset = {0.f, 0.5f, 0.f};
  pointer._eulerAnglesOffset = {90.f, 0.f, 0.f};
  pointer._reachDistance = 1.f;
  world.Frame(kFrame);
  // The player stands at the origin and the goal lies along +X, so 2 units of distance give (2, 0,
  // 0) and the offset lifts that to (2, 0.5, 0). The goal is 10 away, well beyond the reach
  // distance of 1.
  EXPECT_NEAR(glm::distance(arrow.transform().position(), glm::vec3(2.f, 0.5f, 0.f)), 0.f, 1e-5f);
  // Yaw 90 (towards +X) with the arrow laid flat by the pitch offset.
  const glm::vec3 up = arrow.transform().up();
  EXPECT_NEAR(glm::distance(up, glm::vec3(1.f, 0.f, 0.f)), 0.f, 1e-4f);
}

TEST(KitPointerArrow, ReachingTheTargetRaisesOnReachAndPutsTheArrowAway) {
  struct Case {
    Quenholt::ReachAction action;
    bool destroyed;
  };
  for (const Case c :
       {Case{Quenholt::ReachAction::Disable, false}, Case{Quenholt::ReachAction::Destroy, true}}) {
    // Each case gets its own world, since the first leaves its arrow disabled and the second
    // destroys it.
    World world;
    Entity& player = world.CreateEntity("Player");
    player.SetTag("Player");
    Entity& target = world.CreateEntity("Goal");
    target.transform().SetPosition({0.f, 0.f, 5.f});
    Entity& arrow = world.CreateEntity("Pointer");
    auto& pointer = arrow.AddComponent<Quenholt::PointerArrow>();
    pointer.Target = &target;
    pointer._reachDistance = 1.f;
    pointer._reachAction = c.action;
    int reached = 0;
    pointer.OnReach.AddListener([&] { ++reached; });
    // A handle can report that the entity is gone; the plain reference must not be touched after
    // the Destroy case.
    const Handle<Entity> handle = &arrow;
    world.Frame(kFrame);
    EXPECT_EQ(reached, 0);
    // Brings the player to 0.5 from the goal, inside the reach distance of 1; at the start the gap
    // was 5.
    player.transform().SetPosition({0.f, 0.f, 4.5f});
    world.Frame(kFrame);
    // The second frame within reach shows that OnReach is raised once and not on every frame.
    world.Frame(kFrame);
    EXPECT_EQ(reached, 1);
    EXPECT_EQ(handle.expired(), c.destroyed);
    if (!c.destroyed) {
      EXPECT_FALSE(arrow.activeSelf());
    }
  }
}

}  // namespace
}  // namespace freshstand
