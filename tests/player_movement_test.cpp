// Steering: the heading from the stick and the camera, speed from the stick's
// deflection, stopping on release, the animator's running and rider flags,
// and the kit's cameras.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "platform/world/world.hpp"
#include "player/follow_camera.hpp"
#include "player/player_camera.hpp"
#include "player/smooth_follow_point.hpp"
#include "player_rig.hpp"

namespace freshstand {
namespace {

using Quenholt::PlayerCamera;

// Sets a stick and a camera yaw, advances the world by one fixed step and reads back the body's
// velocity, the character's facing and the animator's values. Steer performs that sequence for the
// movement tests, so a check right after it sees the result of a single step, while longer runs
// show where smoothed values end up. The kit camera and billboard tests need no player rig and
// build a small world of their own.
constexpr double kStep = Time::kFixedDeltaTime;

// Zero points along plus z and 90 along plus x, which is why x is the first argument. A zero
// vector also reads as 0, so a heading means something only when the speed is checked as well.
float HeadingOf(const glm::vec3& v) { return glm::degrees(std::atan2(v.x, v.z)); }

// The signed difference of two headings, in -180..180.
float AngleBetween(float a, float b) {
  // Adding 540 keeps the argument of fmod positive for headings within -180..180, because fmod
  // keeps the sign of its first argument. Headings of -180 and 180 then count as equal: -360 + 540
  // = 180, and 180 - 180 = 0.
  float d = std::fmod(a - b + 540.f, 360.f) - 180.f;
  return d;
}

class MovementTest : public ::testing::Test {
 protected:
  MovementTest() { world.Frame(kStep); }
  // The yaw is written through to the camera's transform before the frame runs, so the step uses
  // the new view. A zero stick also lifts the pointer, which makes Steer({0, 0}) a release.
  void Steer(glm::vec2 stick, float cameraYaw = 0.f) {
    rig.cameraView.yaw = cameraYaw;
    rig.cameraView.SyncTransform();
    world.input().SetJoystick(stick);
    world.input().SetPointerHeld(stick != glm::vec2(0.f));
    world.Frame(kStep);
  }
  glm::vec3 Velocity() const { return rig.body.velocity; }

  World world{4};
  testing::PlayerRig rig{world};
};

// The expected heading is the stick's own angle plus the camera's yaw. Right is 90, so with the
// camera at 90 it gives 180; left is -90, so with the camera at 45 it gives -45.
TEST_F(MovementTest, TheHeadingComesFromTheStickTurnedByTheCamera) {
  struct Case {
    const char* what;
    glm::vec2 stick;
    float cameraYaw;
    float heading;
  };
  const Case cases[] = {
      {"up, camera ahead", {0.f, 1.f}, 0.f, 0.f},
      {"right, camera turned 90", {1.f, 0.f}, 90.f, 180.f},
      {"right, camera ahead", {1.f, 0.f}, 0.f, 90.f},
      {"down, camera ahead", {0.f, -1.f}, 0.f, 180.f},
      {"left, camera turned 45", {-1.f, 0.f}, 45.f, -45.f},
  };
  for (const Case& c : cases) {
    Steer(c.stick, c.cameraYaw);
    const glm::vec3 v = Velocity();
    EXPECT_NEAR(glm::length(v), 10.f, 1e-3f) << c.what << ": full deflection runs at the default speed";
    EXPECT_NEAR(AngleBetween(HeadingOf(v), c.heading), 0.f, 1e-3f) << c.what;
    EXPECT_FLOAT_EQ(v.y, 0.f);
  }
}

TEST_F(MovementTest, UpWithTheCameraAheadRunsAlongPlusZ) {
  Steer({0.f, 1.f});
  EXPECT_NEAR(Velocity().x, 0.f, 1e-4f);
  EXPECT_NEAR(Velocity().z, 10.f, 1e-4f);
  const glm::vec3 before = rig.player.transform().position();
  world.RunUntil([] { return false; }, 0.5, kStep);
  // Half a second at 10 m/s is 5 m. The tolerance of 0.25 m is a little more than the 0.2 m
  // covered in one step, so a run one step longer or shorter still passes.
  EXPECT_NEAR(rig.player.transform().position().z - before.z, 10.f * 0.5f, 0.25f);
}

// Velocity and facing are separate: the body moves along the new heading from the first step,
// while the model turns by less than 18 of the 90 degrees in that step and arrives later.
TEST_F(MovementTest, TheFacingTurnsSmoothlyTowardsTheHeading) {
  Steer({1.f, 0.f});  // heading 90 from facing 0
  const float firstTurn = HeadingOf(rig.player.transform().forward());
  EXPECT_GT(firstTurn, 0.f);
  EXPECT_LT(firstTurn, 90.f * 0.2f) << "one step turns by the step's share of the way, not at once";
  EXPECT_NEAR(HeadingOf(Velocity()), 90.f, 1e-3f) << "the body runs along the target heading already";
  world.RunUntil([] { return false; }, 2.0, kStep);
  EXPECT_NEAR(HeadingOf(rig.player.transform().forward()), 90.f, 0.5f);
}

TEST_F(MovementTest, HalfDeflectionRunsAtHalfSpeed) {
  Steer({0.f, 0.5f});
  EXPECT_NEAR(glm::length(Velocity()), 5.f, 1e-4f);
  EXPECT_TRUE(rig.animator.GetBool("Run"));
  // The lower speed comes from the body alone. The animator's MoveSpeed stays at 1, so the run
  // cycle isn't slowed along with the stick.
  EXPECT_FLOAT_EQ(rig.animator.GetFloat("MoveSpeed"), 1.f);
}

TEST_F(MovementTest, ReleasingStopsAtOnceAndKeepsTheFacing) {
  // This stick has length 1, so it is a full deflection. Two steps leave the turn unfinished, so
  // the facing check shows that a release also stops the turning.
  Steer({0.8f, 0.6f});
  Steer({0.8f, 0.6f});
  const glm::quat facing = rig.player.transform().rotation();
  Steer({0.f, 0.f});
  EXPECT_EQ(Velocity(), glm::vec3(0.f));
  EXPECT_FALSE(rig.animator.GetBool("Run"));
  // A quaternion and its negative describe the same rotation, so the absolute value of the dot
  // product is compared with 1.
  EXPECT_NEAR(std::abs(glm::dot(rig.player.transform().rotation(), facing)), 1.f, 1e-6f);
  const glm::vec3 at = rig.player.transform().position();
  world.RunUntil([] { return false; }, 0.3, kStep);
  EXPECT_EQ(rig.player.transform().position(), at);
}

TEST_F(MovementTest, WithoutAShownJoystickOrACameraTheCharacterStands) {
  rig.stickZone.SetActive(false);
  Steer({0.f, 1.f});
  EXPECT_EQ(Velocity(), glm::vec3(0.f)) << "a hidden joystick reads zero";
  // The joystick is shown again before the camera is taken away, so that the second standstill can
  // only come from the missing camera.
  rig.stickZone.SetActive(true);
  rig.movement._cameraTransform.reset();
  Steer({0.f, 1.f});
  EXPECT_EQ(Velocity(), glm::vec3(0.f)) << "no heading reference";
}

// While riding, the stick drives Segway and leaves Run alone. In the third case the stick is
// released, so Segway goes off, yet Run stays true from before the ride.
TEST_F(MovementTest, TheRiderUsesTheSegwayPoseAndKeepsTheRunFlag) {
  struct Case {
    bool runBefore;
    glm::vec2 stick;
    bool segway;
  };
  for (const Case c :
       {Case{false, {0.f, 1.f}, true}, Case{true, {0.f, 1.f}, true}, Case{true, {0.f, 0.f}, false}}) {
    // The rider is switched off first so that the next Steer can set Run to the case's starting
    // value. With the rider on, Run would keep what the previous case left.
    rig.animations.isRiderActive = false;
    Steer(c.runBefore ? glm::vec2(0.f, 1.f) : glm::vec2(0.f));
    rig.animations.isRiderActive = true;
    Steer(c.stick);
    EXPECT_EQ(rig.animator.GetBool("Segway"), c.segway);
    EXPECT_EQ(rig.animator.GetBool("Run"), c.runBefore) << "the run flag keeps its value while riding";
  }
  rig.animations.isRiderActive = false;
  Steer({0.f, 1.f});
  EXPECT_FALSE(rig.animator.GetBool("Segway"));
  EXPECT_TRUE(rig.animator.GetBool("Run"));
}

// The boost halves MoveSpeed to 0.5, and the value returns to 1 on the next step after the flag is
// cleared.
TEST_F(MovementTest, TheMovingItemBoostSlowsTheRunCycle) {
  rig.animations.isMovingItemActive = true;
  Steer({0.f, 1.f});
  EXPECT_FLOAT_EQ(rig.animator.GetFloat("MoveSpeed"), 0.5f);
  rig.animations.isMovingItemActive = false;
  Steer({0.f, 1.f});
  EXPECT_FLOAT_EQ(rig.animator.GetFloat("MoveSpeed"), 1.f);
}

TEST_F(MovementTest, TheCameraPointGlidesBetweenPhysicsSteps) {
  Entity& point = world.CreateEntity("CameraTarget");
  point.AddComponent<SmoothFollowPoint>().source = &rig.player;
  world.input().SetJoystick({0.f, 1.f});
  world.input().SetPointerHeld(true);
  // Lets the run and the follow become steady before measuring. At 144 frames a second a 0.02 s
  // physics step spans 2.88 frames, so some frames move the body and others don't.
  world.RunUntil([] { return false; }, 0.3, 1.0 / 144.0);
  // At a steady 10 m/s the point moves 10/144 m every frame, though the body moves every third or so.
  float previous = point.transform().position().z;
  for (int frame = 0; frame < 30; ++frame) {
    world.Frame(1.0 / 144.0);
    const float z = point.transform().position().z;
    EXPECT_NEAR(z - previous, 10.f / 144.f, 1e-3f) << "frame " << frame;
    previous = z;
  }
  // One step at 10 m/s is 0.2 m, the largest gap allowed between point and body, plus a millimetre
  // for rounding.
  EXPECT_NEAR(rig.player.transform().position().z - point.transform().position().z, 0.f, 10.f * 0.02f + 1e-3f)
      << "at most one step behind";
}

// ---------------------------------------------------------------- kit cameras

TEST(KitCamera, FollowsOnlyTheChosenAxesAtItsCappedSpeed) {
  struct Case {
    const char* what;
    bool followX;
    bool followYaw;
    glm::vec3 expectedMove;  // after one step
  };
  const Case cases[] = {
      {"no follow flags", false, false, {0.f, 0.f, 0.f}},
      {"X only, capped", true, false, {2.f * 0.02f, 0.f, 0.f}},
  };
  for (const Case& c : cases) {
    World world;
    Entity& target = world.CreateEntity("Player");
    Entity& cameraEntity = world.CreateEntity("KitCamera");
    PlayerCamera& camera = cameraEntity.AddComponent<PlayerCamera>();
    camera.Target = &target;
    camera.Offset = {0.f, 8.f, -6.f};
    camera._movementSpeed = 2.f;
    camera._rotationSpeed = 5.f;
    camera._followPositionX = c.followX;
    camera._followRotationY = c.followYaw;
    // This first frame places the camera, so the start position is read after it. Read earlier,
    // the jump to the offset would count as following.
    world.Frame(kStep);  // starts: the camera stands at its offset
    const glm::vec3 start = cameraEntity.transform().position();
    const glm::quat facing = cameraEntity.transform().rotation();
    // The target moves on all three axes and turns as well, so an axis or yaw followed without its
    // flag would show up in the checks.
    target.transform().SetPosition({10.f, 3.f, 10.f});
    target.transform().SetEulerAngles({0.f, 90.f, 0.f});
    world.Frame(kStep);
    const glm::vec3 moved = cameraEntity.transform().position() - start;
    EXPECT_NEAR(glm::distance(moved, c.expectedMove), 0.f, 1e-5f) << c.what;
    EXPECT_NEAR(std::abs(glm::dot(cameraEntity.transform().rotation(), facing)), 1.f, 1e-6f) << c.what;
  }
}

// The first frame already turns the camera by its 5 degrees. The full 150 takes 30 such steps, and
// one second holds about 50, so the later check sees the camera at rest on the target's yaw.
TEST(KitCamera, TurnsTowardsTheTargetsYawAtMostItsRatePerStep) {
  World world;
  Entity& target = world.CreateEntity("Player");
  target.transform().SetEulerAngles({0.f, 150.f, 0.f});
  Entity& cameraEntity = world.CreateEntity("KitCamera");
  PlayerCamera& camera = cameraEntity.AddComponent<PlayerCamera>();
  camera.Target = &target;
  camera._rotationSpeed = 5.f;
  camera._followRotationY = true;
  world.Frame(kStep);
  EXPECT_NEAR(HeadingOf(cameraEntity.transform().forward()), 5.f, 1e-3f);
  world.RunUntil([] { return false; }, 1.0, kStep);
  EXPECT_NEAR(HeadingOf(cameraEntity.transform().forward()), 150.f, 1e-2f)
      << "the yaw covers the full circle";
}

TEST(KitBillboard, FacesTheSameWayAsTheMainCamera) {
  World world;
  Entity& cameraEntity = world.CreateEntity("Main Camera");
  cameraEntity.SetTag("MainCamera");
  Camera& camera = cameraEntity.AddComponent<Camera>();
  // Yaw and pitch are both non-zero, so a label that copied only one of them would fail. The label
  // takes the camera's direction of view and doesn't turn to look at the camera's position.
  camera.yaw = 30.f;
  camera.pitch = 50.f;
  Entity& label = world.CreateEntity("Label");
  label.AddComponent<Quenholt::FollowCamera>();
  world.Frame(kStep);
  EXPECT_NEAR(glm::distance(label.transform().forward(), camera.Forward()), 0.f, 1e-4f);
}

}  // namespace
}  // namespace freshstand
