// How steering feels, measured on the practice map: the same scripted run at
// 30, 60 and 144 frames a second must give a tower tip that never jerks
// backwards and a camera whose frame-to-frame movement changes smoothly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/lerp_manager.hpp"
#include "core/pickup_items.hpp"
#include "core/stack_manager.hpp"
#include "platform/input/input_script.hpp"
#include "platform/visual/camera.hpp"
#include "platform/visual/camera_follow.hpp"
#include "player/follow_speed.hpp"
#include "player/stack_controller.hpp"
#include "sim/game_session.hpp"
#include "temp_folder.hpp"

namespace freshstand {
namespace {

namespace fs = std::filesystem;

constexpr double kRunSeconds = 20.0;
constexpr int kCarriedItems = 5;
// Going back over its own way by more than this in one frame is a jerk
// (metres). Turning on the spot swings the base, which sits behind the
// character, back by a few millimetres; a judder is far larger.
constexpr float kReversalTolerance = 0.02f;
// How far one frame's camera movement may depart from the mean of its
// neighbours', per second of frame time: a damped follow of a steadily moving
// point stays far below it; following the body itself (which moves only on
// physics steps) breaks it at 30 and at 144 frames a second.
constexpr float kCameraJitterLimit = 0.1f;
// The handed-over items have landed and the tower lays them out.
constexpr double kLandedSeconds = 1.0;
// After a stick change or the camera coming back the follow starts a glide:
// one kink in the movement, not jitter.
constexpr double kSettleSeconds = 0.35;

const fs::path kScript = fs::path(FRESHSTAND_TEST_DATA_DIR) / "player/practice_steer.json";
const fs::path kMap = fs::path(FRESHSTAND_MAPS_DIR) / "practice.json";

struct Frame {
  double time;
  double dt;
  glm::vec3 tip;   // the tower's tip, which trails behind the base
  glm::vec3 base;  // the point on the character the base follows
  glm::vec3 camera;
  bool followOn;
};

struct PlayedRun {
  std::vector<Frame> frames;
  int laidOut = 0;  // items the tower held during the run
};

// The practice map, played by the script at `fps`. A stand-in station hands
// the player a few items first so that the tower has something to lay out.
PlayedRun PlayPractice(double fps, bool cameraFollowsTheBody) {
  const testing::TempFolder data("feel");
  SessionConfig config;
  config.dataDir = data;
  config.mapsDir = FRESHSTAND_MAPS_DIR;
  config.inputFile = kScript.string();
  std::string error;
  std::unique_ptr<GameSession> session = GameSession::Open(config, error);
  EXPECT_TRUE(session) << error;
  PlayedRun run;
  if (!session) return run;
  {
    // The run reads the session's registries and transfers.
    const SessionContext::Scope scope(session->context());
    EXPECT_TRUE(session->Start(kMap.string(), error)) << error;
    World& world = session->world();

    Entity* player = world.FindPath("Player");
    Stack_Controller* carry = Stack_Controller::instance.get();
    LerpManager* tower = LerpManager::instance.get();
    Camera* camera = Camera::Main(world);
    EXPECT_TRUE(player && carry && tower && camera);
    if (!player || !carry || !tower || !camera) return run;
    CameraFollow* follow = camera->entity().GetComponent<CameraFollow>();
    if (cameraFollowsTheBody) follow->target = player;

    std::vector<StackData> station(1);
    station[0].parent = &world.CreateEntity("TestStation");
    for (int i = 0; i < kCarriedItems; ++i) {
      Entity& item = world.CreateEntity("Juice" + std::to_string(i), station[0].parent.get());
      item.AddComponent<PickupItems>().ItemType = Helper::ItemType::Item;
      station[0].items.push_back(&item);
      StackManager::Instance().SaleStackToPlayer(player, station, Helper::WorldSpace::Global,
                                                 StackManager::kSaleAnimationSpeed,
                                                 StackManager::kSaleJumpPower);
      carry->AfterTransfer(FollowSpeed::ForStations(carry->stackCount));
    }

    const double dt = 1.0 / fps;
    while (world.time().time + 1e-9 < kRunSeconds) {
      session->Frame(dt);
      run.laidOut = std::max(run.laidOut, static_cast<int>(tower->Colelctiongame.size()));
      run.frames.push_back({world.time().time, dt, tower->EndPoint->transform().position(),
                            tower->FlowPoint->transform().position(), camera->entity().transform().position(),
                            follow->enabled()});
    }
  }
  session.reset();
  fs::remove_all(data);
  return run;
}

glm::vec2 Flat(const glm::vec3& v) { return {v.x, v.z}; }

// How far the tip ever went back over the way it had just come: for each
// frame, the part of its movement against the previous movement, but no more
// than that previous movement. A tip that judders back and forth scores the
// size of the judder; one that only changes course scores about nothing.
float LargestTipReversal(const PlayedRun& run) {
  float worst = 0.f;
  glm::vec2 previous{0.f};
  for (std::size_t k = 1; k < run.frames.size(); ++k) {
    if (run.frames[k].time < kLandedSeconds) continue;
    const glm::vec2 d = Flat(run.frames[k].tip) - Flat(run.frames[k - 1].tip);
    if (d == glm::vec2(0.f)) continue;  // no physics step this frame
    const float before = glm::length(previous);
    if (before > 0.f) {
      const float back = std::max(0.f, -glm::dot(d, previous / before));
      worst = std::max(worst, std::min(back, before));
    }
    previous = d;
  }
  return worst;
}

// Stick changes and the camera coming back after a tutorial swing.
std::vector<double> Disturbances(const PlayedRun& run) {
  std::vector<double> times;
  InputScript script;
  std::string error;
  if (script.Load(kScript.string(), error)) {
    for (const InputEvent& e : script.events()) times.push_back(e.time);
  }
  for (std::size_t k = 1; k < run.frames.size(); ++k) {
    if (run.frames[k].followOn != run.frames[k - 1].followOn) times.push_back(run.frames[k].time);
  }
  return times;
}

float LargestCameraJitter(const PlayedRun& run) {
  const std::vector<double> disturbances = Disturbances(run);
  const auto settled = [&](double t) {
    return std::none_of(disturbances.begin(), disturbances.end(),
                        [t](double d) { return t >= d - 0.05 && t < d + kSettleSeconds; });
  };
  float worst = 0.f;
  for (std::size_t k = 2; k + 1 < run.frames.size(); ++k) {
    const Frame& f = run.frames[k];
    if (!f.followOn || !run.frames[k - 2].followOn || !run.frames[k + 1].followOn || !settled(f.time))
      continue;
    const glm::vec3 before = f.camera - run.frames[k - 1].camera;
    const glm::vec3 now = run.frames[k + 1].camera - f.camera;
    const glm::vec3 earlier = run.frames[k - 1].camera - run.frames[k - 2].camera;
    const float departure = glm::length(before - (earlier + now) * 0.5f);
    worst = std::max(worst, departure / static_cast<float>(f.dt));
  }
  return worst;
}

TEST(SteeringFeel, TheTowerTrailsWithoutJerksAndTheCameraGlidesAtEveryFrameRate) {
  for (const double fps : {30.0, 60.0, 144.0}) {
    const PlayedRun run = PlayPractice(fps, /*cameraFollowsTheBody=*/false);
    ASSERT_FALSE(run.frames.empty()) << fps;
    EXPECT_EQ(run.laidOut, kCarriedItems) << fps << " fps";
    EXPECT_LT(LargestTipReversal(run), kReversalTolerance) << fps << " fps";
    EXPECT_LT(LargestCameraJitter(run), kCameraJitterLimit) << fps << " fps";
  }
}

TEST(SteeringFeel, TheTowerTrailsWhileRunningAndCatchesUpOnRelease) {
  const PlayedRun run = PlayPractice(60.0, false);
  ASSERT_FALSE(run.frames.empty());
  const auto at = [&](double t) {
    return *std::find_if(run.frames.begin(), run.frames.end(), [t](const Frame& f) { return f.time >= t; });
  };
  // Running towards the stall (stick held from 2.5 s to 5.6 s).
  const Frame running = at(5.0);
  EXPECT_GT(glm::distance(Flat(running.tip), Flat(running.base)), 0.3f) << "the top trails behind";
  // Let go at 5.6 s: the tip catches up fast.
  const Frame released = at(6.0);
  EXPECT_LT(glm::distance(Flat(released.tip), Flat(released.base)), 0.05f);
}

TEST(SteeringFeel, FollowingTheBodyItselfWouldJitter) {
  for (const double fps : {30.0, 144.0}) {
    const PlayedRun run = PlayPractice(fps, /*cameraFollowsTheBody=*/true);
    EXPECT_GT(LargestCameraJitter(run), kCameraJitterLimit) << fps << " fps: the check must see the fault";
  }
}

}  // namespace
}  // namespace freshstand
