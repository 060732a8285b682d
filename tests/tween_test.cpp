// Tweens on their own: easing curves, exact durations and end values, jumps,
// moves, rotations, shakes, text, delayed calls, loops, kills, the target
// rule, unscaled time and callbacks that change the engine mid-tick.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "platform/tween/ease.hpp"
#include "platform/tween/tween_engine.hpp"
#include "platform/world/world.hpp"

namespace freshstand {
namespace {

// Exercises the tween engine through a World stepped by 0.02 s, apart from the easing tests, which
// call the curve functions directly. A test creates entities and tweens, steps a known number of
// frames and compares values, completion counts and the number of active tweens. Expected frames
// are the duration divided by the step, rounded up. Callbacks capture locals by reference, so
// tweens have to end, or the World stop stepping, before those locals go.
constexpr double kFrame = 0.02;
// For results that pass through a parent's transform or an interpolation, where float rounding is
// expected. End values written directly in local space are compared exactly instead.
constexpr float kWorldTolerance = 1e-4f;

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = kWorldTolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The same rotation, whichever sign the quaternion has.
void ExpectSameRotation(const glm::quat& actual, const glm::quat& expected) {
  // For unit quaternions the dot product is the cosine of half the angle between them, and q and
  // -q are one rotation, hence the absolute value. The tolerance of 1e-5 admits about half a
  // degree.
  EXPECT_NEAR(std::abs(glm::dot(actual, expected)), 1.f, 1e-5f);
}

class TweenTest : public ::testing::Test {
 protected:
  void Frames(int count) {
    for (int i = 0; i < count; ++i) world.Frame(kFrame);
  }
  World world{7};
  // Bound to a member of `world`, which must be declared first.
  TweenEngine& tweens = world.tweens();
};

// ---------------------------------------------------------------- easing

TEST(TweenEase, EveryCurveEndsExactlyAndRoundTripsItsName) {
  // Relies on the enum values running from 0 without gaps and on InOutBounce being the last; a
  // curve added after it would not be covered.
  for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
    const Ease ease = static_cast<Ease>(i);
    SCOPED_TRACE(std::string(EaseName(ease)));
    // Exact on purpose. The plain formula for InExpo, 2^(10t - 10), gives about 0.001 at t = 0, so
    // such curves need their ends pinned or a tween would start with a small jump.
    EXPECT_EQ(Evaluate(ease, 0.f), 0.f);
    EXPECT_EQ(Evaluate(ease, 1.f), 1.f);
    EXPECT_EQ(ParseEase(EaseName(ease)), ease);
  }
  EXPECT_EQ(EaseName(Ease::InOutBack), "InOutBack");
  // Parsing takes the whole name in its exact case, with no spaces added.
  for (const char* bad : {"", "linear", "OutQuadd", "In Out Back"}) EXPECT_FALSE(ParseEase(bad)) << bad;
  EXPECT_EQ(kDefaultEase, Ease::OutQuad);
}

TEST(TweenEase, CurvesFollowThePennerEquations) {
  struct Case {
    Ease ease;
    float t;
    float expected;
  };
  // The rows can be worked out by hand. InExpo at 0.5 is 2^-5 = 0.03125. OutBounce at 0.5 falls on
  // its second parabola, 7.5625 * (0.5 - 1.5 / 2.75)^2 + 0.75 = 0.765625, and InBounce mirrors it
  // as 1 - 0.765625 = 0.234375.
  const Case cases[] = {
      {Ease::Linear, 0.3f, 0.3f},
      {Ease::InSine, 0.5f, 1.f - std::cos(0.25f * 3.14159265f)},
      {Ease::OutSine, 0.5f, std::sin(0.25f * 3.14159265f)},
      {Ease::InOutSine, 0.25f, 0.5f * (1.f - std::cos(0.25f * 3.14159265f))},
      {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuad, 0.75f, 0.875f},
      {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InOutCubic, 0.25f, 0.0625f},
      {Ease::InQuart, 0.5f, 0.0625f},
      {Ease::InOutQuart, 0.75f, 1.f - 8.f * 0.25f * 0.25f * 0.25f * 0.25f},
      {Ease::InQuint, 0.5f, 0.03125f},
      {Ease::OutQuint, 0.5f, 0.96875f},
      {Ease::InExpo, 0.5f, 0.03125f},
      {Ease::OutExpo, 0.5f, 0.96875f},
      {Ease::InOutExpo, 0.25f, 0.015625f},
      {Ease::InCirc, 0.5f, 1.f - std::sqrt(0.75f)},
      {Ease::OutCirc, 0.5f, std::sqrt(0.75f)},
      {Ease::InOutCirc, 0.25f, (1.f - std::sqrt(0.75f)) / 2.f},
      // Back overshoots with 1.70158: c3 t^3 - c1 t^2.
      {Ease::InBack, 0.5f, 2.70158f * 0.125f - 1.70158f * 0.25f},
      {Ease::OutBack, 0.5f, 1.f - 2.70158f * 0.125f + 1.70158f * 0.25f},
      {Ease::InOutBack, 0.25f, 0.25f * ((1.70158f * 1.525f + 1.f) * 0.5f - 1.70158f * 1.525f) / 2.f},
      {Ease::InOutBack, 0.5f, 0.5f},
      {Ease::InElastic, 0.5f, -0.015625f},
      {Ease::OutElastic, 0.5f, 1.015625f},
      {Ease::InOutElastic, 0.5f, 0.5f},
      {Ease::InOutElastic, 0.75f,
       std::exp2(-5.f) * std::sin((15.f - 11.125f) * 2.f * 3.14159265f / 4.5f) / 2.f + 1.f},
      {Ease::OutBounce, 0.5f, 0.765625f},
      {Ease::OutBounce, 0.95f, 7.5625f * (0.95f - 2.625f / 2.75f) * (0.95f - 2.625f / 2.75f) + 0.984375f},
      {Ease::InBounce, 0.5f, 0.234375f},
      {Ease::InOutBounce, 0.25f, (1.f - 0.765625f) / 2.f},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f) << EaseName(c.ease) << " at " << c.t;
  }
  // The overshooting curves leave [0, 1] on the way.
  EXPECT_LT(Evaluate(Ease::InBack, 0.2f), 0.f);
  EXPECT_GT(Evaluate(Ease::OutBack, 0.8f), 1.f);
}

// ---------------------------------------------------------------- timing

TEST_F(TweenTest, DurationsEndOnTheTickTheirTimeIsReachedWithTheExactEndValue) {
  struct Case {
    double seconds;
    int frames;  // of 0.02 s
  };
  // The frame count is the duration over 0.02 s, rounded up and at least 1: 0.03 s needs 2 frames
  // and a third of a second 17. Whole multiples must not slip by a frame through rounding, so 0.5
  // s is exactly 25.
  const Case cases[] = {{0.0, 1}, {0.02, 1}, {0.03, 2}, {0.5, 25}, {1.0 / 3.0, 17}, {1.0, 50}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    std::vector<float> values;
    int completedAtFrame = 0;
    int frame = 0;
    // With start 0.1, computing start + (end - start) in floats can miss 0.7 by a bit. The exact
    // comparison below therefore asks for the end value itself on the last tick.
    const float end = 0.7f;
    tweens.Value(0.1f, end, c.seconds, [&](float v) { values.push_back(v); })
        .SetEase(Ease::InOutBack)
        .OnComplete([&] { completedAtFrame = frame; });
    // The three extra frames would expose an update after the end, or a second completion, which
    // would overwrite completedAtFrame.
    while (frame < c.frames + 3) {
      ++frame;
      world.Frame(kFrame);
    }
    EXPECT_EQ(completedAtFrame, c.frames);
    // One update per frame: none when the tween is made and none after it ends.
    ASSERT_EQ(values.size(), static_cast<std::size_t>(c.frames));
    EXPECT_EQ(values.back(), end);
    EXPECT_EQ(tweens.activeCount(), 0u);
  }
}

TEST_F(TweenTest, StartValuesAreReadWhenTheDelayEnds) {
  Entity& box = world.CreateEntity("Box");
  // The delay comes on top of the duration, so the whole takes 0.4 s: frames 1 to 10 wait and
  // frames 11 to 20 move.
  Tween move = tweens.Move(box, {10, 0, 0}, 0.2, Space::Local).SetEase(Ease::Linear).SetDelay(0.2);
  Frames(5);
  EXPECT_EQ(box.transform().localPosition(), glm::vec3(0.f));
  box.transform().SetLocalPosition({4, 1, 0});  // moved by something else while it waits
  Frames(5);                                    // 0.2 s: the delay is over, the tween starts here
  ExpectNear(box.transform().localPosition(), {4, 1, 0});
  // Half of the move from the place found at 0.2 s: x = 4 + 6 * 0.5 = 7 and y = 1 - 0.5. A start
  // read at creation would give (5, 0, 0).
  Frames(5);
  ExpectNear(box.transform().localPosition(), {7, 0.5f, 0});
  Frames(5);
  EXPECT_EQ(box.transform().localPosition(), glm::vec3(10, 0, 0));
  EXPECT_FALSE(move.IsActive());
}

TEST_F(TweenTest, TweensMadeDuringATickFirstMoveOnTheNext) {
  std::vector<float> inner;
  int innerCompleted = 0;
  tweens
      .Value(0.f, 1.f, 1.0,
             [&](float) {
               // The outer tween updates every frame, so the marker pushed below also keeps it
               // from creating a second pair.
               if (inner.empty()) {
                 tweens.Value(0.f, 1.f, 0.1, [&](float v) { inner.push_back(v); }).SetEase(Ease::Linear);
                 tweens.DelayedCall(0, [&] { ++innerCompleted; });
                 inner.push_back(-1.f);  // marks that the first update ran
               }
             })
      .SetEase(Ease::Linear);
  Frames(1);
  ASSERT_EQ(inner.size(), 1u);
  // Even a call with zero delay waits for the next tick when it is made during one.
  EXPECT_EQ(innerCompleted, 0);
  Frames(1);
  ASSERT_EQ(inner.size(), 2u);
  // One step of 0.02 s out of 0.1 s. A tween that had also been given the time of the tick it was
  // made in would show 0.4.
  EXPECT_NEAR(inner[1], 0.2f, 1e-6f);
  EXPECT_EQ(innerCompleted, 1);
}

// ---------------------------------------------------------------- jumps

struct JumpCase {
  const char* name;
  // Decides how `start` and `end` are read: relative to the parent or in world coordinates.
  Space space;
  bool underParent;
  glm::vec3 start;
  glm::vec3 end;
  // Measured above the straight line from start to end, not above the ground.
  float height;
  int jumps;
  // Has to be a whole number of frames, with the top of a hop falling on one of them, as the test
  // expects to see the full height. For example, 0.6 s with 3 jumps is 30 frames, 10 a hop, with
  // the first top at frame 5.
  double seconds;
};

// Test listings and failures name the case instead of dumping its bytes.
void PrintTo(const JumpCase& c, std::ostream* os) { *os << c.name; }

// Joins the World fixture with the parameter interface, so each case gets a World of its own.
class TweenJumpTest : public TweenTest, public ::testing::WithParamInterface<JumpCase> {};

TEST_P(TweenJumpTest, FollowsTheArcAndLandsExactlyOnTime) {
  const JumpCase& c = GetParam();
  Entity& parent = world.CreateEntity("Counter");
  // Moved and turned by 90 degrees, so for an item under it local and world coordinates differ and
  // a mix-up of the two spaces shows.
  parent.transform().SetLocalPosition({10, 2, -5});
  parent.transform().SetLocalEulerAngles({0, 90, 0});
  Entity& item = world.CreateEntity("Item", c.underParent ? &parent : nullptr);
  auto read = [&] {
    return c.space == Space::Local ? item.transform().localPosition() : item.transform().position();
  };
  if (c.space == Space::Local) {
    item.transform().SetLocalPosition(c.start);
  } else {
    item.transform().SetPosition(c.start);
  }
  int completions = 0;
  Tween jump =
      tweens.Jump(item, c.end, c.height, c.jumps, c.seconds, c.space).SetEase(Ease::Linear).OnComplete([&] {
        ++completions;
      });
  // Rounded because a quotient such as 0.4 / 0.02 may land just below the whole number, and a bare
  // cast would then drop a frame.
  const int frames = static_cast<int>(std::lround(c.seconds / kFrame));
  float highest = -1e9f;
  int highestFrame = 0;
  for (int f = 1; f <= frames; ++f) {
    world.Frame(kFrame);
    SCOPED_TRACE(f);
    const float t = static_cast<float>(f) / static_cast<float>(frames);
    // The fraction of the current hop. In frame 10 of 40 with two jumps, t is 0.25 and the phase
    // 0.5, where 4 * 0.5 * 0.5 = 1 gives the full height. At a landing rounding may yield a phase
    // near 0 or near 1; the arc is about 0 for both.
    const float phase = t * static_cast<float>(c.jumps) - std::floor(t * static_cast<float>(c.jumps));
    const glm::vec3 base = c.start + (c.end - c.start) * t;
    const glm::vec3 p = read();
    ExpectNear(p, {base.x, base.y + c.height * 4.f * phase * (1.f - phase), base.z}, 1e-3f);
    const float aboveLine = p.y - base.y;
    if (aboveLine > highest) {
      highest = aboveLine;
      highestFrame = f;
    }
    // Still active on every frame but the last, so the jump ends neither early nor late.
    EXPECT_EQ(jump.IsActive(), f < frames);
  }
  EXPECT_EQ(completions, 1);
  EXPECT_NEAR(highest, c.height, 1e-3f);
  // With several hops the tops are equally high and rounding decides which one is recorded, so the
  // frame of the top is checked for single jumps.
  if (c.jumps == 1) {
    EXPECT_EQ(highestFrame, frames / 2);
  }
  // A local end is written as given and must match to the bit; a world end is converted through
  // the parent and back, which costs some rounding.
  if (c.space == Space::Local) {
    EXPECT_EQ(item.transform().localPosition(), c.end);
  } else {
    ExpectNear(item.transform().position(), c.end);
  }
}

// The case name becomes part of the test name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Tween, TweenJumpTest,
    ::testing::Values(
        JumpCase{"LocalRoot", Space::Local, false, {0, 0, 0}, {4, 0, 2}, 2.f, 1, 0.4},
        JumpCase{"LocalUnderTurnedParent", Space::Local, true, {1, 0.5f, 0}, {-3, 1.5f, 2}, 1.5f, 1, 0.4},
        JumpCase{"WorldUnderTurnedParent", Space::World, true, {12, 3, -4}, {6, 1, -8}, 3.f, 1, 0.8},
        JumpCase{"WorldTwoHops", Space::World, true, {0, 0, 0}, {2, 4, 2}, 1.f, 2, 0.8},
        JumpCase{"LocalThreeHops", Space::Local, false, {0, 1, 0}, {3, 0, 0}, 0.5f, 3, 0.6}),
    [](const ::testing::TestParamInfo<JumpCase>& info) { return std::string(info.param.name); });

TEST_F(TweenTest, JumpEasesTheBaseButNotTheArc) {
  Entity& item = world.CreateEntity("Item");
  tweens.Jump(item, {4, 0, 0}, 2.f, 1, 0.4, Space::Local);  // default OutQuad
  Frames(10);
  // Were the arc eased too, its phase would be 0.75 here and y would be 2 * 4 * 0.75 * 0.25 = 1.5.
  ExpectNear(item.transform().localPosition(), {3, 2, 0});  // 4 * OutQuad(0.5); the arc at its top
  Frames(10);
  EXPECT_EQ(item.transform().localPosition(), glm::vec3(4, 0, 0));
}

// ---------------------------------------------------------------- moves, rotations, scales

TEST_F(TweenTest, MovesEndWhereAskedInTheirSpace) {
  Entity& parent = world.CreateEntity("Shelf");
  parent.transform().SetLocalPosition({0, 1, 5});
  parent.transform().SetLocalEulerAngles({0, -90, 0});
  // Offset, turn and scale together make the same three numbers name different places in the two
  // spaces, so `a` and `b` end apart.
  parent.transform().SetLocalScale(glm::vec3(2.f));
  Entity& a = world.CreateEntity("A", &parent);
  Entity& b = world.CreateEntity("B", &parent);
  tweens.Move(a, {1, 2, 3}, 0.3, Space::Local);
  tweens.Move(b, {1, 2, 3}, 0.3, Space::World).SetEase(Ease::InOutCubic);
  Frames(15);
  EXPECT_EQ(a.transform().localPosition(), glm::vec3(1, 2, 3));
  ExpectNear(b.transform().position(), {1, 2, 3});
}

TEST_F(TweenTest, SingleAxisTweensLeaveTheOtherAxesToOthers) {
  Entity& camera = world.CreateEntity("Camera");
  camera.transform().SetLocalPosition({1, 5, 1});
  camera.transform().SetLocalScale({1, 2, 3});
  // Two tweens work on one position at once. Each may write just its own axis, or the one that
  // runs later would undo the other.
  tweens.MoveAxis(camera, Axis::X, 4.f, 0.4).SetEase(Ease::Linear);
  tweens.MoveAxis(camera, Axis::Z, -3.f, 0.2).SetEase(Ease::Linear);
  tweens.ScaleAxis(camera, Axis::Y, 6.f, 0.2).SetEase(Ease::Linear);
  Frames(5);
  // After 0.1 s the x move is a quarter done, 1 + 3 * 0.25 = 1.75, while z and the scale are
  // halfway.
  ExpectNear(camera.transform().localPosition(), {1.75f, 5, -1});
  ExpectNear(camera.transform().localScale(), {1, 4, 3});
  Frames(5);
  // Keeps x as it stands, since its tween has another 0.2 s to run, and puts 9 into y, which has
  // to survive to the end.
  camera.transform().SetLocalPosition({camera.transform().localPosition().x, 9, -3});  // y is free
  Frames(10);
  EXPECT_EQ(camera.transform().localPosition(), glm::vec3(4, 9, -3));
  EXPECT_EQ(camera.transform().localScale(), glm::vec3(1, 6, 3));
}

TEST_F(TweenTest, RotationsEndFacingTheirTarget) {
  Entity& turntable = world.CreateEntity("Turntable");
  // The 45 degree turn separates local from world rotation for the two children.
  turntable.transform().SetLocalEulerAngles({0, 45, 0});
  Entity& local = world.CreateEntity("Local", &turntable);
  Entity& global = world.CreateEntity("Global", &turntable);
  Entity& euler = world.CreateEntity("Euler");
  Entity& looker = world.CreateEntity("Looker");
  looker.transform().SetLocalPosition({1, 0, 1});
  const glm::quat end = glm::angleAxis(glm::radians(120.f), glm::normalize(glm::vec3(1, 1, 0)));
  tweens.Rotate(local, end, 0.2, Space::Local);
  tweens.Rotate(global, end, 0.2, Space::World).SetEase(Ease::OutBack);
  tweens.RotateEuler(euler, {0, 90, 0}, 0.2, Space::Local).SetEase(Ease::Linear);
  tweens.LookAt(looker, {6, 0, 6}, 0.2);
  Frames(5);
  ExpectSameRotation(euler.transform().localRotation(),
                     glm::angleAxis(glm::radians(45.f), glm::vec3(0, 1, 0)));
  Frames(5);
  // A local rotation ends on the very quaternion asked for. The world one is derived through the
  // turntable and may differ in sign or by rounding, so it is compared as a rotation.
  EXPECT_EQ(local.transform().localRotation(), end);
  ExpectSameRotation(global.transform().rotation(), end);
  // A yaw of 90 degrees points forward along +x, so an unturned entity faces +z.
  ExpectNear(euler.transform().forward(), {1, 0, 0});
  ExpectNear(looker.transform().forward(), glm::normalize(glm::vec3(1, 0, 1)));
}

TEST_F(TweenTest, ScaleReachesItsEnd) {
  Entity& crate = world.CreateEntity("Crate");
  // InBack first runs below 0, which makes the crate grow past its scale of 1 before it shrinks;
  // the end must still be exactly 0.
  tweens.Scale(crate, 0.f, 0.1).SetEase(Ease::InBack);
  Frames(5);
  EXPECT_EQ(crate.transform().localScale(), glm::vec3(0.f));
}

// ---------------------------------------------------------------- shakes and text

TEST_F(TweenTest, ShakesStayWithinStrengthAndReturnExactlyToTheStart) {
  struct Case {
    float strength;
    int vibrato;
    float randomness;
    bool snapping;
    bool fadeOut;
  };
  const Case cases[] = {{0.5f, 10, 90, false, false}, {0.5f, 20, 10, false, true}, {4.f, 10, 90, true, true}};
  for (const Case& c : cases) {
    // The sum merely labels the case: 10.5, 20.5 and 14 tell the three apart.
    SCOPED_TRACE(c.strength + c.vibrato);
    Entity& sign = world.CreateEntity("Sign");
    // Fractions that binary floats hold exactly. Adding a whole offset and subtracting the start
    // again then loses nothing, which the exact check of snapped offsets needs.
    const glm::vec3 start{2.25f, 1.5f, -3.75f};
    sign.transform().SetLocalPosition(start);
    tweens.ShakePosition(sign, 1.0, c.strength, c.vibrato, c.randomness, c.snapping, c.fadeOut)
        .SetEase(Ease::Linear);
    std::vector<float> offsets;
    for (int f = 0; f < 50; ++f) {
      world.Frame(kFrame);
      const glm::vec3 offset = sign.transform().localPosition() - start;
      offsets.push_back(glm::length(offset));
      if (c.snapping) {
        EXPECT_EQ(offset, glm::round(offset));
        // Each axis moves by at most 0.5 when rounded, so the length grows by at most sqrt(3 *
        // 0.25), about 0.87.
        EXPECT_LE(glm::length(offset), c.strength + std::sqrt(3.f) / 2.f);  // rounding adds at most this
      } else {
        EXPECT_LE(glm::length(offset), c.strength + 1e-4f);
      }
    }
    EXPECT_EQ(sign.transform().localPosition(), start);
    float early = 0, late = 0;
    for (int f = 0; f < 15; ++f) early = std::max(early, offsets[static_cast<std::size_t>(f)]);
    // Stops before index 49, the last frame, where the sign is back at its start and the offset is
    // 0.
    for (int f = 35; f < 49; ++f) late = std::max(late, offsets[static_cast<std::size_t>(f)]);
    // Without a lower limit, a shake that hardly moved would pass the checks above.
    EXPECT_GT(early, 0.3f * c.strength);
    if (c.fadeOut) {
      EXPECT_LT(late, 0.6f * early);
    }
  }
}

TEST(TweenShake, TheSameSeedShakesTheSameWay) {
  // Builds a new World for each call, so two runs share no random state and the seed is the one
  // thing that differs. The paths are compared without tolerance.
  auto path = [](std::uint64_t seed) {
    World world(seed);
    Entity& e = world.CreateEntity("Sign");
    world.tweens().ShakePosition(e, 0.5, 1.f, 10, 90, false, false);
    std::vector<glm::vec3> out;
    for (int f = 0; f < 25; ++f) {
      world.Frame(kFrame);
      out.push_back(e.transform().localPosition());
    }
    return out;
  };
  EXPECT_EQ(path(11), path(11));
  EXPECT_NE(path(11), path(12));
}

TEST_F(TweenTest, TextTypesWholeCodePoints) {
  const std::string text = "Grüße, 世界!";  // 10 code points, 16 bytes
  std::vector<std::string> shown;
  std::string atComplete;
  tweens.Text(text, 0.2, [&](const std::string& s) { shown.push_back(s); })
      .SetEase(Ease::Linear)
      .OnComplete([&] { atComplete = shown.back(); });
  auto codePoints = [](const std::string& s) {
    std::size_t n = 0;
    // In UTF-8 the bytes after the first one of a character have the form 10xxxxxx; counting the
    // others counts code points.
    for (const char ch : s) n += (static_cast<unsigned char>(ch) & 0xC0) != 0x80;
    return n;
  };
  Frames(5);
  ASSERT_FALSE(shown.empty());
  // Half of the time shows 5 of the 10 code points, which take 7 bytes. Cutting by bytes would
  // show 8 and include the comma.
  EXPECT_EQ(shown.back(), "Grüße");
  Frames(5);
  EXPECT_EQ(atComplete, text);
  for (std::size_t i = 0; i < shown.size(); ++i) {
    EXPECT_EQ(text.compare(0, shown[i].size(), shown[i]), 0) << shown[i];
    // Either the whole text is shown or the next byte begins a new character. The size test comes
    // first so that the index is not used at the end of the text.
    EXPECT_TRUE(shown[i].size() == text.size() ||
                (static_cast<unsigned char>(text[shown[i].size()]) & 0xC0) != 0x80)
        << "cut inside a character: " << shown[i];
    if (i > 0) {
      // The setter runs when there is more to show, not again with the same text.
      EXPECT_GT(codePoints(shown[i]), codePoints(shown[i - 1]));
    }
  }
}

// ---------------------------------------------------------------- delayed calls, ids and kills

TEST_F(TweenTest, KillByIdStopsOrCompletesEveryTweenWithTheId) {
  for (const bool complete : {false, true}) {
    SCOPED_TRACE(complete);
    std::vector<std::string> log;
    tweens.DelayedCall(0.5, [&] { log.push_back("door1"); }).SetId("door").OnComplete([&] {
      log.push_back("door1 done");
    });
    tweens.DelayedCall(0.3, [&] { log.push_back("door2"); }).SetId("door");
    tweens.DelayedCall(0.1, [&] { log.push_back("bell"); }).SetId("bell");
    Frames(2);
    EXPECT_EQ(tweens.KillById("door", complete), 2);
    // Killed tweens no longer answer to their id, so the second try finds none.
    EXPECT_EQ(tweens.KillById("door", complete), 0);
    EXPECT_EQ(tweens.KillById("nothing"), 0);
    if (complete) {
      // Completing a delayed call runs the call itself and then its OnComplete, one tween after
      // the other in the order they were made.
      EXPECT_EQ(log, (std::vector<std::string>{"door1", "door1 done", "door2"}));
    } else {
      EXPECT_TRUE(log.empty());
    }
    log.clear();
    // One second more takes time past 0.5 s, so a killed call that was still pending would show up
    // in the log.
    Frames(50);
    EXPECT_EQ(log, std::vector<std::string>{"bell"});
    EXPECT_EQ(tweens.activeCount(), 0u);
  }
}

TEST_F(TweenTest, KillTargetStopsOnlyThatEntitysTweens) {
  Entity& a = world.CreateEntity("A");
  Entity& b = world.CreateEntity("B");
  int completions = 0;
  tweens.Move(a, {5, 0, 0}, 1.0, Space::Local).OnComplete([&] { ++completions; });
  tweens.Scale(a, 3.f, 1.0).OnComplete([&] { ++completions; });
  tweens.Move(b, {5, 0, 0}, 1.0, Space::Local);
  tweens.DelayedCall(
      1.0, [] {}, false, Handle<Object>(a));  // owned by A, but animates nothing
  Frames(5);
  EXPECT_TRUE(tweens.IsTweening(a));
  // Counts the move and the scale. Owning a delayed call does not make `a` its target, so that
  // call stays active beside the move of `b`.
  EXPECT_EQ(tweens.KillTarget(a), 2);
  EXPECT_FALSE(tweens.IsTweening(a));
  EXPECT_TRUE(tweens.IsTweening(b));
  EXPECT_EQ(tweens.activeCount(), 2u);
  const glm::vec3 stopped = a.transform().localPosition();
  Frames(60);
  EXPECT_EQ(a.transform().localPosition(), stopped);
  EXPECT_EQ(completions, 0);

  tweens.Move(a, {-1, 0, 0}, 1.0, Space::Local).OnComplete([&] { ++completions; });
  Frames(1);
  EXPECT_EQ(tweens.KillTarget(a, true), 1);
  EXPECT_EQ(a.transform().localPosition(), glm::vec3(-1, 0, 0));
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, KillStopsWhereItIsOrJumpsToTheEnd) {
  Entity& box = world.CreateEntity("Box");
  int completions = 0;
  Tween stop = tweens.Move(box, {1, 0, 0}, 0.4, Space::Local).OnComplete([&] { ++completions; });
  Frames(5);
  const glm::vec3 there = box.transform().localPosition();
  stop.Kill();
  stop.Kill(true);  // already over: nothing more happens
  Frames(30);
  EXPECT_EQ(box.transform().localPosition(), there);
  EXPECT_EQ(completions, 0);

  Tween finish = tweens.Move(box, {0, 2, 0}, 0.4, Space::Local).SetDelay(1.0);
  finish.OnComplete([&] {
    ++completions;
    // Reaches `finish` through a reference to the handle. The count of 1 below shows that a tween
    // in the middle of completing cannot be completed again.
    finish.Kill(true);  // from inside its own completion: no second run
  });
  Frames(2);
  finish.Kill(true);  // still in its delay: starts from here and ends at once
  EXPECT_EQ(box.transform().localPosition(), glm::vec3(0, 2, 0));
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(finish.IsActive());
  // A handle whose tween is over reports a duration of 0 rather than the old 0.4.
  EXPECT_EQ(finish.Duration(), 0.0);
}

TEST_F(TweenTest, StaleHandlesDoNothingToTheSlotsNextTween) {
  Tween old = tweens.DelayedCall(0.02, [] {});
  Frames(2);
  ASSERT_FALSE(old.IsActive());
  int calls = 0;
  Tween fresh = tweens.DelayedCall(0.1, [&] { ++calls; });
  // If the old handle reached the new tween, the delay would keep `fresh` from firing within the 5
  // frames below, or the completion would add 100 to `calls`. The setters still return a handle,
  // so the chain works on an ended tween.
  old.SetId("stale").SetDelay(5).OnComplete([&] { calls += 100; });
  old.Kill();
  EXPECT_TRUE(fresh.IsActive());
  EXPECT_EQ(tweens.KillById("stale"), 0);
  Frames(5);
  EXPECT_EQ(calls, 1);
  // A handle that was never given a tween takes the same calls without effect.
  Tween none;
  none.SetEase(Ease::Linear).Kill(true);
  EXPECT_FALSE(none.IsActive());
}

// ---------------------------------------------------------------- the target rule

TEST_F(TweenTest, LosingTheTargetKillsSilently) {
  enum class Loss { Destroy, DestroyParent, UnloadMap, DestroyInOwnUpdate, OwnerDestroyed };
  for (const Loss loss : {Loss::Destroy, Loss::DestroyParent, Loss::UnloadMap, Loss::DestroyInOwnUpdate,
                          Loss::OwnerDestroyed}) {
    SCOPED_TRACE(static_cast<int>(loss));
    // Parent and item are made while scene 3 is active, so that DestroyScene(3) removes both.
    // Scene 0 is made active again before the tween is created.
    world.SetActiveScene(3);
    Entity& parent = world.CreateEntity("Stall");
    Entity& item = world.CreateEntity("Item", &parent);
    world.SetActiveScene(0);
    int completions = 0;
    int updates = 0;
    // The owner case animates no transform; the item is passed just as the owner, and its loss
    // must end the tween all the same.
    Tween tween = loss == Loss::OwnerDestroyed ? tweens.Value(
                                                     0.f, 1.f, 0.2, [](float) {}, Handle<Object>(item))
                                               : tweens.Jump(item, {1, 0, 1}, 1.f, 1, 0.2, Space::World);
    tween.OnComplete([&] { ++completions; }).OnUpdate([&] {
      ++updates;
      if (loss == Loss::DestroyInOwnUpdate) world.Destroy(item);
    });
    Frames(3);
    switch (loss) {
      case Loss::Destroy:
      case Loss::OwnerDestroyed: world.Destroy(item); break;
      case Loss::DestroyParent: world.Destroy(parent); break;
      case Loss::UnloadMap: world.DestroyScene(3); break;
      case Loss::DestroyInOwnUpdate: break;
    }
    Frames(20);
    EXPECT_EQ(completions, 0);
    // Three frames ran before the loss, one update each, and none follow. When the first update
    // itself destroys the item, the count stays at 1.
    EXPECT_EQ(updates, loss == Loss::DestroyInOwnUpdate ? 1 : 3);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(tweens.activeCount(), 0u);
    // In this case the loss took the item alone, so the parent is removed here.
    if (loss == Loss::DestroyInOwnUpdate) world.Destroy(parent);
  }
}

TEST_F(TweenTest, ValueTweensWithoutOwnerOutliveEverything) {
  Entity& e = world.CreateEntity("Anything");
  float last = 0;
  // No owner is passed, so destroying an entity gives the engine no reason to end this tween, and
  // it reaches its exact end after 5 frames.
  tweens.Value(glm::vec3(0.f), glm::vec3(1, 2, 3), 0.1, [&](glm::vec3 v) { last = v.z; });
  world.Destroy(e);
  Frames(5);
  EXPECT_EQ(last, 3.f);
}

// ---------------------------------------------------------------- loops and clocks

TEST_F(TweenTest, LoopsRestartOrYoyoAndCompleteOnceAfterTheLast) {
  struct Case {
    int loops;
    LoopType type;
    int frames;
    float endX;
    float atFrame7;  // 0.14 s: 0.04 s into the second loop
  };
  // A pass takes 5 frames. An even number of yoyo passes ends at the start, x = 0, an odd number
  // at 1. In frame 7 a restarted pass stands at 0.4 and a reversed one at 1 - 0.4 = 0.6. Zero
  // loops count as one pass, already over by then.
  const Case cases[] = {{2, LoopType::Yoyo, 10, 0.f, 0.6f},
                        {3, LoopType::Yoyo, 15, 1.f, 0.6f},
                        {2, LoopType::Restart, 10, 1.f, 0.4f},
                        {0, LoopType::Restart, 5, 1.f, 1.f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.loops);
    Entity& box = world.CreateEntity("Box");
    int completions = 0;
    Tween loop = tweens.MoveAxis(box, Axis::X, 1.f, 0.1)
                     .SetEase(Ease::Linear)
                     .SetLoops(c.loops, c.type)
                     .OnComplete([&] { ++completions; });
    for (int f = 1; f <= c.frames + 5; ++f) {
      world.Frame(kFrame);
      if (f == 7) {
        EXPECT_NEAR(box.transform().localPosition().x, c.atFrame7, 1e-5f);
      }
      // Nothing may complete one frame before the end; the five frames after it then show that
      // completion came once.
      if (f == c.frames - 1) {
        EXPECT_EQ(completions, 0);
      }
    }
    EXPECT_EQ(box.transform().localPosition().x, c.endX);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(loop.IsActive());
  }
}

TEST_F(TweenTest, EndlessLoopsRunUntilKilled) {
  Entity& lamp = world.CreateEntity("Lamp");
  int completions = 0;
  Tween pulse = tweens.Scale(lamp, 2.f, 0.1).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { ++completions; });
  // Ten seconds, or 100 passes of 0.1 s.
  Frames(500);
  EXPECT_TRUE(pulse.IsActive());
  EXPECT_EQ(completions, 0);
  // An endless loop has no last pass, so completing it puts the scale at the end value 2,
  // whichever way the yoyo was running.
  pulse.Kill(true);
  EXPECT_EQ(lamp.transform().localScale(), glm::vec3(2.f));
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, UnscaledTweensRunWhileTimeStands) {
  Entity& hud = world.CreateEntity("Hud");
  Entity& game = world.CreateEntity("Game");
  bool unscaledCalled = false;
  bool scaledCalled = false;
  tweens.MoveAxis(hud, Axis::Y, 1.f, 0.2).SetUnscaled();
  tweens.MoveAxis(game, Axis::Y, 1.f, 0.2);
  tweens.DelayedCall(
      0.1, [&] { unscaledCalled = true; }, true);
  tweens.DelayedCall(0.1, [&] { scaledCalled = true; });
  world.time().timeScale = 0;
  // The frames still pass 0.2 s of unscaled time, enough for the move of `hud` and the 0.1 s call,
  // while scaled time stands at 0.
  Frames(10);
  EXPECT_EQ(hud.transform().localPosition().y, 1.f);
  EXPECT_EQ(game.transform().localPosition().y, 0.f);
  EXPECT_TRUE(unscaledCalled);
  EXPECT_FALSE(scaledCalled);
  world.time().timeScale = 0.5;
  // At half speed ten frames give 0.1 s of scaled time: just enough for the delayed call, and half
  // of the move, so `game` has not arrived.
  Frames(10);
  EXPECT_TRUE(scaledCalled);
  EXPECT_LT(game.transform().localPosition().y, 1.f);
}

// ---------------------------------------------------------------- callbacks inside a tick

TEST_F(TweenTest, CallbacksMayCreateManyTweensMidTick) {
  Entity& box = world.CreateEntity("Box");
  int spawnedUpdates = 0;
  tweens.DelayedCall(0.02, [&] {
    // Enough new records to move every slot in memory while the tick walks them.
    for (int i = 0; i < 200; ++i) {
      tweens.Value(0.f, 1.f, 0.04, [&](float) { ++spawnedUpdates; });
    }
    tweens.MoveAxis(box, Axis::X, 2.f, 0.02);
  });
  tweens.Value(0.f, 1.f, 1.0, [](float) {});
  Frames(1);
  EXPECT_EQ(spawnedUpdates, 0);
  // The 200 values, the move of the box and the long tween; the delayed call that made them has
  // ended.
  EXPECT_EQ(tweens.activeCount(), 202u);
  Frames(1);
  // One update each, on the tick after the one that made them.
  EXPECT_EQ(spawnedUpdates, 200);
  EXPECT_EQ(box.transform().localPosition().x, 2.f);
  Frames(1);
  EXPECT_EQ(tweens.activeCount(), 1u);
}

TEST_F(TweenTest, CallbacksMayKillAnythingMidTick) {
  Entity& a = world.CreateEntity("A");
  Entity& b = world.CreateEntity("B");
  std::vector<std::string> log;
  // Declared ahead of the callbacks, which capture them by reference and run after both have been
  // assigned.
  Tween later;
  Tween self;
  // Slots are walked in creation order: the first callback kills a tween further on.
  tweens.DelayedCall(0.02, [&] {
    log.push_back("first");
    later.Kill();
    // Completes the two tweens of the group from inside the callback, before their own turn in the
    // tick. Their callbacks run nested in this one, which is why they are logged ahead of "last".
    tweens.KillById("group", true);
  });
  self = tweens.Move(a, {1, 0, 0}, 0.1, Space::Local).SetId("group").OnUpdate([&] {
    log.push_back("self update");
    self.Kill();
  });
  tweens.DelayedCall(0.5, [&] { log.push_back("group call"); }).SetId("group").OnComplete([&] {
    log.push_back("group complete");
    world.Destroy(b);  // deferred to the end of the frame
  });
  later = tweens.Move(b, {1, 0, 0}, 0.1, Space::Local).OnUpdate([&] { log.push_back("later update"); });
  tweens.DelayedCall(0.02, [&] {
    log.push_back("last");
    // Also ends the call below, which was due in this same tick, so its entry does not appear in
    // the log.
    tweens.KillAll();
  });
  tweens.DelayedCall(0.02, [&] { log.push_back("after kill all"); });
  // The events all belong to the first frame; the other two would reveal a tween that had
  // survived.
  Frames(3);
  // KillById completed the Move on A (it jumped to x = 1; its update, run once there, killed it
  // before its completion) and the call, whose completion destroyed B at the end of the frame.
  // The tween on B was killed before its turn in the same tick, so it never updated.
  EXPECT_EQ(log, (std::vector<std::string>{"first", "self update", "group call", "group complete", "last"}));
  EXPECT_EQ(a.transform().localPosition(), glm::vec3(1, 0, 0));
  EXPECT_EQ(world.FindRoot("B"), nullptr);
  EXPECT_EQ(tweens.activeCount(), 0u);
}

}  // namespace
}  // namespace freshstand
