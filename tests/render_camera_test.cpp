// The camera's projection and view test, and the damped follow, all headless.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/visual/camera.hpp"
#include "platform/visual/camera_follow.hpp"
#include "platform/world/world.hpp"

namespace freshstand {
namespace {

struct Shot {
  const char* what;
  float pitch, yaw;
  glm::vec3 eye;
  glm::vec3 point;
  glm::vec2 viewport;
  glm::vec3 expected;  // pixels from the top-left, and the depth in front of the camera
};

TEST(RenderCamera, WorldToScreenMapsPointsToPixelsFromTheTopLeft) {
  // An orthographic camera of half-height 5 looking straight down from 10 above the origin:
  // with yaw 0 world +X is screen right and +Z is screen up.
  const std::vector<Shot> shots = {
      {"centre", 90, 0, {0, 10, 0}, {0, 0, 0}, {1000, 500}, {500, 250, 10}},
      {"right edge half way", 90, 0, {0, 10, 0}, {5, 0, 0}, {1000, 500}, {750, 250, 10}},
      {"up the screen", 90, 0, {0, 10, 0}, {0, 0, 2.5f}, {1000, 500}, {500, 125, 10}},
      {"raised point is nearer", 90, 0, {0, 10, 0}, {0, 4, 0}, {1000, 500}, {500, 250, 6}},
      {"turned a quarter: -Z is right", 90, 90, {0, 10, 0}, {0, 0, -5}, {1000, 500}, {750, 250, 10}},
      {"three-quarter view of its target", 45, 0, {0, 10, -10}, {0, 0, 0}, {800, 800}, {400, 400, 14.1421f}},
  };
  for (const Shot& s : shots) {
    World world;
    Entity& e = world.CreateEntity("Camera");
    e.transform().SetPosition(s.eye);
    Camera& camera = e.AddComponent<Camera>();
    camera.size = 5;
    camera.maxAspect = 2;  // the plain projection: no refit at these viewports
    camera.pitch = s.pitch;
    camera.yaw = s.yaw;
    const glm::vec3 p = camera.WorldToScreen(s.point, s.viewport);
    EXPECT_NEAR(p.x, s.expected.x, 1e-2f) << s.what;
    EXPECT_NEAR(p.y, s.expected.y, 1e-2f) << s.what;
    EXPECT_NEAR(p.z, s.expected.z, 1e-3f) << s.what;
  }
}

TEST(RenderCamera, IsVisibleFollowsTheViewVolume) {
  World world;
  Entity& e = world.CreateEntity("Camera");
  e.transform().SetPosition({0, 10, 0});
  Camera& camera = e.AddComponent<Camera>();
  camera.pitch = 90;
  camera.size = 5;
  camera.aspect = 2;  // half-width 10
  camera.maxAspect = 2;
  camera.nearPlane = 1;
  camera.farPlane = 20;
  struct Case {
    const char* what;
    glm::vec3 point;
    bool visible;
  };
  const std::vector<Case> cases = {
      {"centre", {0, 0, 0}, true},
      {"inside the wide side", {9.9f, 0, 0}, true},
      {"past the wide side", {10.1f, 0, 0}, false},
      {"past the top", {0, 0, 5.1f}, false},
      {"behind the near plane", {0, 9.5f, 0}, false},
      {"beyond the far plane", {0, -10.5f, 0}, false},
      {"behind the camera", {0, 12, 0}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(camera.IsVisible(c.point), c.visible) << c.what;
  // A narrower viewport hides what a wide one shows.
  EXPECT_FALSE(camera.IsVisible({9.9f, 0, 0}, 1.f));
}

// The view fits the screen's shape: between minAspect and maxAspect `size` is
// the half height; narrower screens zoom out to keep the width, wider ones zoom
// in to show no more width.
TEST(RenderCamera, TheViewFitsTheScreensShape) {
  struct Case {
    const char* what;
    float aspect;
    float halfHeight, halfWidth;
  };
  // size 9, framed from 3:4 to 16:9.
  const Case cases[] = {
      {"landscape, as framed", 16.f / 9.f, 9.f, 16.f},
      {"4:3, as framed", 4.f / 3.f, 9.f, 12.f},
      {"3:4, as framed", 0.75f, 9.f, 6.75f},
      {"portrait keeps the 3:4 width", 9.f / 16.f, 12.f, 6.75f},
      {"tall phone keeps it too", 1080.f / 2340.f, 14.625f, 6.75f},
      {"ultrawide shows no more width than 16:9", 2560.f / 1080.f, 6.75f, 16.f},
  };
  World world;
  Entity& e = world.CreateEntity("Camera");
  e.transform().SetPosition({0, 10, 0});
  Camera& ortho = e.AddComponent<Camera>();
  ortho.pitch = 90;
  ortho.size = 9;
  for (const Case& c : cases) {
    EXPECT_NEAR(ortho.ViewSize(c.aspect), c.halfHeight, 1e-3f) << c.what;
    // The projection agrees: the edges of the fitted view are the edges of the screen.
    const glm::vec2 viewport(1000.f * c.aspect, 1000.f);
    EXPECT_NEAR(ortho.WorldToScreen({c.halfWidth, 0, 0}, viewport).x, viewport.x, 0.05f) << c.what;
    EXPECT_NEAR(ortho.WorldToScreen({0, 0, c.halfHeight}, viewport).y, 0.f, 0.05f) << c.what;
  }
  // A perspective camera widens its angle alike: the tangent of its half angle scales.
  ortho.orthographic = false;
  ortho.fieldOfView = 40;
  const float tangent = std::tan(glm::radians(20.f));
  EXPECT_NEAR(std::tan(glm::radians(ortho.ViewFieldOfView(0.375f) / 2)), tangent * 2, 1e-4f);
  EXPECT_NEAR(std::tan(glm::radians(ortho.ViewFieldOfView(32.f / 9.f) / 2)), tangent / 2, 1e-4f);
  EXPECT_FLOAT_EQ(ortho.ViewFieldOfView(1.5f), 40.f);
}

TEST(RenderCamera, KeepsItsTransformTurnedLikeItsViewAndFindsTheMainCamera) {
  World world;
  Entity& other = world.CreateEntity("Other");
  other.AddComponent<Camera>();
  Entity& main = world.CreateEntity("Main");
  main.SetTag("MainCamera");
  Camera& camera = main.AddComponent<Camera>();
  EXPECT_EQ(Camera::Main(world), &camera);

  camera.yaw = 35;
  camera.pitch = 50;
  world.Frame(1.0 / 60);
  const glm::vec3 f = main.transform().forward();
  EXPECT_NEAR(glm::degrees(std::atan2(f.x, f.z)), 35.f, 1e-3f) << "the player steers by the camera's heading";
  EXPECT_NEAR(glm::length(f - camera.Forward()), 0.f, 1e-5f);

  main.SetActive(false);
  EXPECT_EQ(Camera::Main(world), other.GetComponent<Camera>()) << "an inactive camera is not the main one";
}

// A target walking on the floor and a follow camera behind it.
class RenderFollow : public ::testing::Test {
 protected:
  World world;
  Entity& target = world.CreateEntity("Player");
  Entity& rig = world.CreateEntity("Camera");
  Camera& camera = rig.AddComponent<Camera>();
  CameraFollow& follow = rig.AddComponent<CameraFollow>();

  void SetUp() override {
    follow.target = target;
    follow.distance = 6;
    follow.height = 8;
  }
  glm::vec3 Goal() const { return target.transform().position() + glm::vec3(0, 8, -6); }
};

TEST_F(RenderFollow, StartsOnItsGoalLookingDownAtTheTarget) {
  target.transform().SetPosition({3, 0, 4});
  world.Frame(1.0 / 60);
  EXPECT_NEAR(glm::length(rig.transform().position() - Goal()), 0.f, 1e-4f);
  EXPECT_NEAR(camera.pitch, glm::degrees(std::atan2(8.f, 6.f)), 1e-3f);
  const glm::vec3 centre = camera.WorldToScreen(target.transform().position(), {1280, 720});
  EXPECT_NEAR(centre.x, 640.f, 0.01f);
  EXPECT_NEAR(centre.y, 360.f, 0.01f);
}

TEST_F(RenderFollow, TrailsAMovingTargetTheSameWayAtAnyFrameRate) {
  world.Frame(1.0 / 60);
  target.transform().SetPosition({10, 0, 0});
  // Exponential approach: after t seconds the remaining way is exp(-damping t).
  struct Case {
    float damping;
    double fps;
  };
  const std::vector<Case> cases = {{2.f, 30}, {2.f, 144}, {5.f, 60}, {0.f, 60}};
  glm::vec3 start = rig.transform().position();
  for (const Case& c : cases) {
    rig.transform().SetPosition(start);
    follow.positionDamping = c.damping;
    const int frames = static_cast<int>(c.fps * 0.5);
    for (int i = 0; i < frames; ++i) world.Frame(1.0 / c.fps);
    const float remaining = glm::length(Goal() - rig.transform().position()) / glm::length(Goal() - start);
    EXPECT_NEAR(remaining, std::exp(-c.damping * 0.5f), 1e-3f) << "damping " << c.damping << " at " << c.fps;
  }
}

TEST_F(RenderFollow, TurnsTowardsTheTargetsHeadingByTheShortWay) {
  camera.yaw = 170;
  follow.rotationDamping = 0;
  world.Frame(1.0 / 60);
  target.transform().SetEulerAngles({0, -170, 0});
  world.Frame(1.0 / 60);
  EXPECT_FLOAT_EQ(camera.yaw, 170.f) << "no rotation damping keeps the heading";

  follow.rotationDamping = 4;
  world.Frame(0.1);
  EXPECT_GT(camera.yaw, 170.f) << "from 170 to -170 the short way passes 180";
  world.RunUntil([] { return false; }, 3.0);
  EXPECT_NEAR(std::remainder(camera.yaw - (-170.f), 360.f), 0.f, 0.05f);
}

TEST_F(RenderFollow, StandsStillWhileSwitchedOffOrWithoutATarget) {
  world.Frame(1.0 / 60);
  follow.SetEnabled(false);
  target.transform().SetPosition({5, 0, 5});
  world.RunUntil([] { return false; }, 1.0);
  const glm::vec3 parked = rig.transform().position();
  EXPECT_NEAR(glm::length(parked - glm::vec3(0, 8, -6)), 0.f, 1e-4f);

  follow.SetEnabled(true);
  world.RunUntil([] { return false; }, 3.0);
  EXPECT_NEAR(glm::length(rig.transform().position() - Goal()), 0.f, 1e-3f)
      << "switched on again, it catches up";

  world.Destroy(target);
  const glm::vec3 before = rig.transform().position();
  world.RunUntil([] { return false; }, 0.5);
  EXPECT_EQ(rig.transform().position(), before);
}

// Near the map's edge the view stops at it, on a screen of any shape: the
// bound lands on the screen's edge, not inside it. A screen that shows more
// than the bounds hold centres the view on them.
TEST_F(RenderFollow, StopsAtTheFloorsBoundsInEveryShapeOfScreen) {
  follow.boundsMin = {-30.f, -20.f};
  follow.boundsMax = {30.f, 20.f};
  struct Case {
    const char* what;
    glm::vec2 viewport;
  };
  const Case cases[] = {{"landscape", {1280, 720}},
                        {"4:3", {1024, 768}},
                        {"ultrawide", {2560, 1080}},
                        {"portrait", {720, 1280}}};
  for (const Case& c : cases) {
    camera.aspect = c.viewport.x / c.viewport.y;
    target.transform().SetPosition({29.f, 0.f, 19.f});  // in the far right corner
    follow.Snap();
    const float sinPitch = std::sin(glm::radians(camera.pitch));
    const float reachZ = camera.ViewSize(camera.aspect) / sinPitch;
    const glm::vec3 eye = rig.transform().position();
    const float centreZ = eye.z + eye.y / sinPitch * std::cos(glm::radians(camera.pitch));
    const glm::vec3 right = camera.WorldToScreen({30.f, 0.f, centreZ}, c.viewport);
    EXPECT_NEAR(right.x, c.viewport.x, 0.5f) << c.what << ": the right bound at the screen's right edge";
    if (2.f * reachZ <= 40.f) {
      const glm::vec3 far = camera.WorldToScreen({eye.x, 0.f, 20.f}, c.viewport);
      EXPECT_NEAR(far.y, 0.f, 0.5f) << c.what << ": the far bound at the screen's top";
    } else {
      EXPECT_NEAR(centreZ, 0.f, 1e-3f) << c.what << ": more than the bounds hold: centred on them";
    }
  }
  // Away from the edges the view centres on the target as without bounds.
  camera.aspect = 16.f / 9.f;
  target.transform().SetPosition({1.f, 0.f, 1.f});
  follow.Snap();
  EXPECT_NEAR(glm::length(rig.transform().position() - Goal()), 0.f, 1e-4f);
}

}  // namespace
}  // namespace freshstand
