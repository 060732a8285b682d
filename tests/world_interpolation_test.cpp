// Drawing between physics steps: the world records the poses of bodies and of
// entities that ask for it after every step, and the renderer draws them at
// the blend of the last two by the step fraction, unless something moved them
// after the step. No GPU: the drawn pose is plain maths on the world.
#include <gtest/gtest.h>

#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "platform/physics/rigidbody.hpp"
#include "platform/tween/tween_engine.hpp"
#include "platform/visual/camera.hpp"
#include "platform/visual/model.hpp"
#include "platform/world/world.hpp"
#include "render/atlas/atlas.hpp"
#include "render/models/model_library.hpp"
#include "render/scene/drawn_pose.hpp"
#include "render/scene/frame_builder.hpp"

namespace freshstand {
namespace {

using render::DrawnMatrix;
using render::DrawnPoint;

constexpr float kSpeed = 3.f;  // metres per second along +X
constexpr float kTolerance = 1e-4f;

glm::vec3 Drawn(const Entity& e) {
  return glm::vec3(DrawnMatrix(e, static_cast<float>(e.world().time().fixedStepAlpha))[3]);
}

// Moves and turns its entity by fixed amounts every physics step, as the carried tower does.
class StepMover : public Component {
 public:
  void FixedUpdate() override {
    Transform& t = entity().transform();
    t.SetPosition(t.position() + step);
    t.SetRotation(glm::angleAxis(glm::radians(turnDegrees), glm::vec3(0, 1, 0)) * t.rotation());
  }
  glm::vec3 step{0.f};
  float turnDegrees = 0.f;
};

class InterpolationTest : public ::testing::Test {
 protected:
  Entity& Body(glm::vec3 velocity, bool kinematic = false) {
    Entity& e = world.CreateEntity("Body");
    Rigidbody& body = e.AddComponent<Rigidbody>();
    body.velocity = velocity;
    body.isKinematic = kinematic;
    return e;
  }
  World world;
};

TEST_F(InterpolationTest, TheStepFractionIsTheTimeLeftOverOverTheStep) {
  struct Case {
    double frame;
    std::vector<double> alphas;  // after each frame
  };
  const std::vector<Case> cases = {
      {0.005, {0.25, 0.5, 0.75, 0.0, 0.25}},
      {1.0 / 30, {2.0 / 3, 1.0 / 3, 0.0, 2.0 / 3}},
      {0.02, {0.0, 0.0}},
  };
  for (const Case& c : cases) {
    World w;
    for (std::size_t k = 0; k < c.alphas.size(); ++k) {
      w.Frame(c.frame);
      EXPECT_NEAR(w.time().fixedStepAlpha, c.alphas[k], 1e-6) << "frame " << c.frame << ", #" << k;
    }
  }
  World paused;
  paused.Frame(0.005);
  paused.time().timeScale = 0;
  paused.Frame(0.005);
  EXPECT_NEAR(paused.time().fixedStepAlpha, 0.25, 1e-6) << "no game time passes: the blend holds";
}

TEST_F(InterpolationTest, ABodyAtASteadySpeedIsDrawnMovingByEqualSteps) {
  for (const double fps : {144.0, 30.0}) {
    World w;
    Entity& e = w.CreateEntity("Body");
    e.AddComponent<Rigidbody>().velocity = {kSpeed, 0.f, 0.f};
    Entity& hat = w.CreateEntity("Hat", &e);
    hat.transform().SetLocalPosition({0.f, 2.f, 0.f});
    const double dt = 1.0 / fps;
    std::vector<float> drawn, actual;
    for (int k = 0; k < 60; ++k) {
      w.Frame(dt);
      drawn.push_back(Drawn(e).x);
      actual.push_back(e.transform().position().x);
      EXPECT_NEAR(glm::distance(Drawn(hat), Drawn(e)), 2.f, kTolerance) << "the subtree comes along";
      EXPECT_NEAR(Drawn(hat).x, Drawn(e).x, kTolerance);
    }
    float unevenness = 0.f;
    for (std::size_t k = 8; k < drawn.size(); ++k) {  // once two steps are recorded
      EXPECT_NEAR(drawn[k] - drawn[k - 1], kSpeed * dt, kTolerance) << fps << " fps, frame " << k;
      unevenness =
          std::max(unevenness, std::abs((actual[k] - actual[k - 1]) - kSpeed * static_cast<float>(dt)));
    }
    EXPECT_GT(unevenness, 0.01f) << fps << " fps: the body itself moves only on steps";
    // One step behind the body, as far as the left-over time.
    const float lag = kSpeed * static_cast<float>(Time::kFixedDeltaTime * (1.0 - w.time().fixedStepAlpha));
    EXPECT_NEAR(drawn.back(), actual.back() - lag, kTolerance) << fps;
  }
}

TEST_F(InterpolationTest, RotationsAreBlendedToo) {
  Entity& e = world.CreateEntity("Turner");
  e.transform().SetInterpolated(true);
  e.AddComponent<StepMover>().turnDegrees = 40.f;
  world.Frame(0.02);
  world.Frame(0.02);
  const glm::quat before = glm::angleAxis(glm::radians(40.f), glm::vec3(0, 1, 0));
  const glm::quat after = glm::angleAxis(glm::radians(80.f), glm::vec3(0, 1, 0));
  world.Frame(0.005);  // a quarter of the way to the next step
  ASSERT_NEAR(std::abs(glm::dot(e.transform().rotation(), after)), 1.f, 1e-5f);
  const glm::mat4 m = DrawnMatrix(e, static_cast<float>(world.time().fixedStepAlpha));
  const glm::quat drawn = glm::quat_cast(glm::mat3(m));
  EXPECT_NEAR(std::abs(glm::dot(drawn, glm::slerp(before, after, 0.25f))), 1.f, 1e-5f);
}

TEST(Interpolation, BodiesAndWhatAsksForItAreDrawnBetweenSteps) {
  struct Case {
    const char* what;
    bool body;
    bool kinematic;
    bool asks;
    bool interpolated;  // drawn at the blend (else: where it stands)
  };
  const std::vector<Case> cases = {
      {"a moving body", true, false, false, true},
      {"a kinematic body", true, true, false, false},
      {"a kinematic body that asks", true, true, true, true},
      {"a plain entity", false, false, false, false},
      {"an entity that asks", false, false, true, true},
  };
  for (const Case& c : cases) {
    World world;
    Entity& e = world.CreateEntity("Thing");
    if (c.body) e.AddComponent<Rigidbody>().isKinematic = c.kinematic;
    if (c.body && !c.kinematic) {
      e.GetComponent<Rigidbody>()->velocity = {kSpeed, 0, 0};
    } else {
      e.AddComponent<StepMover>().step = {kSpeed * 0.02f, 0, 0};  // moved in FixedUpdate instead
    }
    e.transform().SetInterpolated(c.asks);
    for (int k = 0; k < 9; ++k) world.Frame(1.0 / 144);  // three steps, an eighth of the way to a fourth
    const float off = glm::distance(Drawn(e), e.transform().position());
    if (c.interpolated) {
      EXPECT_NEAR(off, kSpeed * 0.02f * (1.f - 0.125f), kTolerance) << c.what;
    } else {
      EXPECT_LT(off, kTolerance) << c.what;
    }
  }
}

TEST_F(InterpolationTest, AnOptedInEntityMovedByATweenIsDrawnWhereTheTweenPutsIt) {
  Entity& item = world.CreateEntity("Item");
  item.AddComponent<StepMover>().step = {0.06f, 0, 0};
  item.transform().SetInterpolated(true);
  for (int k = 0; k < 4; ++k) world.Frame(1.0 / 144);
  world.tweens().Jump(item, {0, 0, 5}, 2.f, 1, 0.3, Space::World);
  for (int k = 0; k < 40; ++k) {  // the jump in flight, through frames with and without steps
    world.Frame(1.0 / 144);
    EXPECT_NEAR(glm::distance(Drawn(item), item.transform().position()), 0.f, kTolerance) << "frame " << k;
  }
  world.RunUntil([&] { return !world.tweens().IsTweening(item); }, 1.0, 1.0 / 144);
  for (int k = 0; k < 6; ++k) world.Frame(1.0 / 144);
  EXPECT_GT(glm::distance(Drawn(item), item.transform().position()), 0.01f) << "blended again after the jump";
}

// Puts its entity far away on one physics step.
class StepTeleporter : public Component {
 public:
  void FixedUpdate() override {
    if (armed) entity().transform().SetPosition(to);
    armed = false;
  }
  glm::vec3 to{0.f};
  bool armed = false;
};

TEST_F(InterpolationTest, PuttingItElsewhereIsDrawnAtOnceNotStreaked) {
  struct Case {
    const char* what;
    bool inTheStep;
  };
  for (const Case c : {Case{"between steps", false}, Case{"in a physics step", true}}) {
    World w;
    Entity& e = w.CreateEntity("Body");
    e.AddComponent<Rigidbody>().velocity = {kSpeed, 0, 0};
    StepTeleporter& teleporter = e.AddComponent<StepTeleporter>();
    teleporter.to = {40.f, 0.f, 0.f};
    w.Frame(0.02);
    w.Frame(0.02);
    if (c.inTheStep) {
      teleporter.armed = true;
    } else {
      e.transform().SetPosition(teleporter.to);
      EXPECT_EQ(Drawn(e), teleporter.to) << c.what << ": drawn where it was put";
    }
    w.Frame(0.02);
    w.Frame(0.005);
    // From where it was put a quarter of the step on; a cut inside a step is not blended at all.
    const float step = kSpeed * 0.02f;
    EXPECT_NEAR(Drawn(e).x, c.inTheStep ? 40.f + step : 40.f + step * 0.25f, kTolerance) << c.what;
  }
}

TEST_F(InterpolationTest, EntriesGoWithTheirEntityTheirBodyOrTheRequest) {
  Entity& body = Body({kSpeed, 0, 0});
  Entity& asked = world.CreateEntity("Asked");
  asked.transform().SetInterpolated(true);
  Entity& both = Body({kSpeed, 0, 0});
  both.transform().SetInterpolated(true);
  world.Frame(0.02);
  EXPECT_EQ(world.poses().size(), 3u);
  EXPECT_TRUE(asked.transform().interpolated());
  EXPECT_FALSE(body.transform().interpolated()) << "a body takes part without asking";
  EXPECT_NE(world.poses().Find(body), nullptr);

  asked.transform().SetInterpolated(false);
  EXPECT_EQ(world.poses().Find(asked), nullptr);
  world.Destroy(*both.GetComponent<Rigidbody>());
  world.Frame(0.02);
  EXPECT_NE(world.poses().Find(both), nullptr) << "still asked for";
  world.Destroy(body);  // at once outside a frame
  EXPECT_EQ(world.poses().size(), 1u);
  world.Destroy(both);
  EXPECT_EQ(world.poses().size(), 0u);
}

// The frame the GPU gets uses the drawn pose.
TEST_F(InterpolationTest, TheFrameBuilderDrawsModelsAtTheirDrawnPose) {
  static const render::ModelLibrary library;
  static const render::Atlas atlas;
  render::FrameBuilder builder(library, atlas);
  render::FrameData frame;
  Entity& cam = world.CreateEntity("Camera");
  cam.SetTag("MainCamera");
  cam.transform().SetPosition({0, 20, -17});
  cam.AddComponent<Camera>().size = 20;
  Entity& e = Body({kSpeed, 0, 0});
  Entity& model = world.CreateEntity("Model", &e);
  model.AddComponent<Model>().mesh = "Orange";
  for (int k = 0; k < 7; ++k) world.Frame(1.0 / 144);
  builder.Build(world, {1280, 720}, frame);
  ASSERT_FALSE(frame.instances.empty());
  const float alpha = static_cast<float>(world.time().fixedStepAlpha);
  const render::ModelDef& orange = library.Get(library.IndexOf("Orange"));
  const glm::vec3 drawn(DrawnMatrix(model, alpha) * orange.Parts(0)[0].local[3]);
  const glm::vec3 standing(model.transform().localToWorld() * orange.Parts(0)[0].local[3]);
  EXPECT_NEAR(glm::distance(glm::vec3(frame.instances[0].model[3]), drawn), 0.f, kTolerance);
  EXPECT_GT(glm::distance(drawn, standing), 0.01f);
  EXPECT_NEAR(DrawnPoint(model, model.transform().position(), 0.f).x,
              world.poses().Find(e)->previousPosition.x, kTolerance);
}

}  // namespace
}  // namespace freshstand
