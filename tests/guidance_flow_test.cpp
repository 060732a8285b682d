// The tutorial: starting and resuming, steps that pass by themselves, the
// camera swing, the arrow, and the one advance procedure with its options.
#include <gtest/gtest.h>

#include <string>

#include "core/global_data.hpp"
#include "guidance_rig.hpp"
#include "platform/tween/tween_engine.hpp"
#include "ui/guidance/guidance_reach_trigger.hpp"

namespace freshstand {
namespace {

using testing::kGuidanceMap;

constexpr double kFrame = 1.0 / 60.0;
// Frame-granularity slack around timed events.
constexpr double kSlack = 2.5 * kFrame;

// Tests add their steps and set any stored step first and call Begin afterwards, because the flow
// reads both on the first frame.
class TutorialTest : public ::testing::Test {
 protected:
  // Runs frames until `seconds` of game time have passed since the first frame.
  void RunTo(double seconds) {
    while (world.time().time + 1e-9 < seconds) world.Frame(kFrame);
  }
  void Begin() { world.Frame(kFrame); }

  PrefStore store;
  GlobalData::Binding binding{store, [] { return std::string(kGuidanceMap); }};
  World world{9};
  testing::GuidanceRig rig{world, store};
};

TEST_F(TutorialTest, AFreshMapStartsStepZeroAtOnce) {
  rig.AddStep({2.f, 0.f, 2.f}, "Welcome");
  rig.AddStep({5.f, 0.f, 5.f}, "Next");
  Begin();
  EXPECT_EQ(rig.flow.CurrentFlowStep, 0);
  EXPECT_EQ(rig.Dialog(), "Welcome");
  EXPECT_TRUE(rig.ObjectActive(0));
  EXPECT_FALSE(rig.ObjectActive(1)) << "later objects wait for their steps";
  EXPECT_TRUE(rig.ControlsShown());
  EXPECT_EQ(rig.StoredStep(), 0);
}

TEST_F(TutorialTest, ASkipStepAdvancesByItselfAndTheNextWaitsItsOwnDelay) {
  Helper::GameFlow& skip = rig.AddStep({2.f, 0.f, 2.f}, "Hello there");
  skip.isSkip = true;
  skip.TimeDelayToStart = 2.f;  // its own delay: from the step before it, none for step 0
  rig.AddStep({5.f, 0.f, 5.f}, "Walk over").TimeDelayToStart = 2.f;
  Begin();
  EXPECT_EQ(rig.StoredStep(), 1) << "the skip step is done as soon as it starts";
  EXPECT_EQ(rig.Dialog(), "Hello there");

  // Timed events are bracketed: nothing may have changed 2.5 frames before the moment, and it must
  // have happened 2.5 frames after. Around 1 s that means checks at about 0.96 and 1.04.
  RunTo(1.0 - kSlack);
  EXPECT_EQ(rig.Dialog(), "Hello there");
  RunTo(1.0 + kSlack);
  EXPECT_EQ(rig.Dialog(), "") << "the message goes 1 s later";
  RunTo(2.0 - kSlack);
  EXPECT_FALSE(rig.ObjectActive(1));
  RunTo(2.0 + kSlack);
  EXPECT_TRUE(rig.ObjectActive(1)) << "step 1 starts 2 s later";
  EXPECT_EQ(rig.Dialog(), "Walk over");
}

TEST_F(TutorialTest, ResumingAtAStoredStepRevealsItsObjectsAndWaits) {
  for (int i = 0; i < 8; ++i) {
    Helper::GameFlow& step = rig.AddStep({float(i), 0.f, 3.f}, "Step " + std::to_string(i));
    // Every step asks for an arrow and a camera swing, so their absence below comes from resuming
    // and not from the step's settings.
    step.isArrow = true;
    step.isCameraFocus = true;
  }
  GlobalData::SetCurrentStepNumber(kGuidanceMap, 5);
  // Read before the first frame, so that a reset made during the start itself would be noticed.
  const int resets = world.input().resetCount();
  Begin();
  // Objects 0 to 5 must show, because the steps before the stored one have already revealed
  // theirs; 6 and 7 stay hidden.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(rig.ObjectActive(i), i <= 5) << "object " << i;
  RunTo(10.0);
  EXPECT_EQ(rig.Dialog(), "");
  EXPECT_FALSE(rig.arrow.activeSelf());
  EXPECT_TRUE(rig.follow.enabled());
  EXPECT_EQ(world.input().resetCount(), resets) << "the controls were never taken";
  // Checked after ten seconds, when the HUD's own progress bar animation is over, so a tween still
  // active would belong to the tutorial.
  EXPECT_EQ(world.tweens().activeCount(), 0u) << "nothing scheduled";
  EXPECT_EQ(rig.StoredStep(), 5);
  EXPECT_EQ(rig.flow.CurrentFlowStep, 5);
}

TEST_F(TutorialTest, ACameraFocusStepTakesTheControlsForThreeMovesThenGivesThemBack) {
  Helper::GameFlow& focus = rig.AddStep({10.f, 0.f, 30.f}, "Look");
  focus.isCameraFocus = true;
  focus.OffsetAtX = 2.f;
  focus.OffsetAtZ = 14.f;
  // The stick is pushed before the step starts, so that letting go of it can be seen.
  world.input().SetJoystick({0.f, 1.f});
  Begin();
  // Read after the first frame, when the step has stored the place the camera must return to.
  const glm::vec3 cached = rig.flow.CacheCameraPosition;
  EXPECT_FALSE(rig.follow.enabled());
  EXPECT_FALSE(rig.joystickPanel.activeSelf());
  EXPECT_EQ(world.input().joystick(), glm::vec2(0.f)) << "a held stick stops counting";

  // The swing has three parts of 0.75 s: out until 0.75, still until 1.5 and back until 2.25. The
  // offsets are subtracted from the object's position, so the camera looks from x 8 and z 16.
  RunTo(0.75 + kSlack);
  const glm::vec3 at = rig.camera.transform().position();
  EXPECT_NEAR(at.x, 10.f - 2.f, 1e-3f);
  EXPECT_NEAR(at.z, 30.f - 14.f, 1e-3f);
  EXPECT_NEAR(at.y, cached.y, 1e-3f) << "only X and Z swing";
  RunTo(1.5 - kSlack);
  EXPECT_NEAR(glm::distance(rig.camera.transform().position(), at), 0.f, 1e-3f) << "a look of 0.75 s";
  RunTo(2.25 - kSlack);
  EXPECT_FALSE(rig.ControlsShown());
  RunTo(2.25 + kSlack);
  EXPECT_NEAR(glm::distance(rig.camera.transform().position(), cached), 0.f, 1e-3f);
  EXPECT_TRUE(rig.follow.enabled());
  EXPECT_TRUE(rig.joystickPanel.activeSelf());
}

TEST_F(TutorialTest, AStepThatKeepsTheControlsLeavesAHeldStickAlone) {
  // The step has an arrow but no camera focus, which is what leaves the controls with the player.
  rig.AddStep({3.f, 0.f, 3.f}, "Walk on").isArrow = true;
  world.input().SetJoystick({0.f, 1.f});
  Begin();
  EXPECT_TRUE(rig.ControlsShown());
  EXPECT_EQ(world.input().joystick(), glm::vec2(0.f, 1.f)) << "the character walks on through a new step";
}

TEST_F(TutorialTest, AnArrowStepPointsAtItsObjectAndTheNextStepPutsItAway) {
  rig.AddStep({3.f, 0.f, 3.f}, "There").isArrow = true;
  rig.AddStep({6.f, 0.f, 6.f}, "Done");
  Begin();
  EXPECT_TRUE(rig.arrow.activeSelf());
  EXPECT_EQ(rig.arrowController.target3D, rig.objects[0]);
  // The advance clears the arrow and the message within the call. The next step starts later, so
  // the dialog is empty here and does not yet read "Done".
  rig.flow.MakeGameFlow();
  EXPECT_FALSE(rig.arrow.activeSelf());
  EXPECT_EQ(rig.Dialog(), "");
}

TEST_F(TutorialTest, AdvancingFromTheLastStepStoresItAndSchedulesNothing) {
  rig.AddStep({1.f, 0.f, 1.f});
  rig.AddStep({2.f, 0.f, 2.f}, "Last");
  // With two steps, stored step 1 is the last one, so the advance below has no step left to start.
  GlobalData::SetCurrentStepNumber(kGuidanceMap, 1);
  Begin();
  // Other animations may be running, so the test compares the count before and after the advance
  // and does not expect zero.
  const std::size_t pending = world.tweens().activeCount();  // the HUD's own progress bar animation
  rig.flow.MakeGameFlow();
  // The stored value becomes 2, one past the last index, which records that the tutorial is
  // finished.
  EXPECT_EQ(rig.StoredStep(), 2);
  EXPECT_EQ(world.tweens().activeCount(), pending) << "no start scheduled";
  RunTo(5.0);
  EXPECT_EQ(rig.Dialog(), "");
  rig.flow.StartProcessAt(7);
  EXPECT_EQ(rig.Dialog(), "") << "steps past the end are ignored";
}

TEST_F(TutorialTest, TheAdvanceWaitsTheNextStepsDelayOrTheCallersAndCanStoreAFlag) {
  struct Case {
    const char* what;
    GameFlowAdvance options;
    // Seconds from the advance to the start of the second step: that step's own 3 s unless the
    // caller gives a delay, which then replaces it and is not added to it.
    double startsAfter;
  };
  const Case cases[] = {
      {"usual", {}, 3.0},
      {"caller's delay", {.delay = 10.0}, 10.0},
      {"with a flag", {.flagKey = GlobalData::Join("DoorCoins", kGuidanceMap)}, 3.0},
  };
  for (const Case& c : cases) {
    // A fresh store and world for each case, because the stored step of the case before would
    // otherwise make this one resume instead of start.
    PrefStore caseStore;
    GlobalData::Binding caseBinding{caseStore, [] { return std::string(kGuidanceMap); }};
    World caseWorld;
    testing::GuidanceRig caseRig{caseWorld, caseStore};
    caseRig.AddStep({1.f, 0.f, 1.f}, "First");
    caseRig.AddStep({2.f, 0.f, 2.f}, "Second").TimeDelayToStart = 3.f;
    caseWorld.Frame(kFrame);
    const double advancedAt = caseWorld.time().time;
    caseRig.flow.MakeGameFlow(c.options);
    EXPECT_EQ(caseRig.StoredStep(), 1) << c.what;
    EXPECT_EQ(caseRig.Dialog(), "") << c.what;
    if (!c.options.flagKey.empty()) {
      EXPECT_EQ(GlobalData::ReadInt(c.options.flagKey), 1) << c.what;
    }
    // Stops on the frame that reveals the second object, so the clock then reads the start time.
    // The 20 s cap lies beyond the longest delay of 10 s.
    caseWorld.RunUntil([&] { return caseRig.ObjectActive(1); }, 20.0, kFrame);
    EXPECT_NEAR(caseWorld.time().time - advancedAt, c.startsAfter, kSlack) << c.what;
    EXPECT_EQ(caseRig.Dialog(), "Second") << c.what;
  }
}

TEST_F(TutorialTest, ADelayedStartReadsTheStepWhenItFires) {
  rig.AddStep({1.f, 0.f, 1.f}, "First");
  rig.AddStep({2.f, 0.f, 2.f}, "Second").TimeDelayToStart = 1.f;
  rig.AddStep({3.f, 0.f, 3.f}, "Third").TimeDelayToStart = 1.f;
  Begin();
  rig.flow.MakeGameFlow();
  rig.flow.MakeGameFlow();  // two quick advances: both pending starts start the current step
  RunTo(1.5);
  // The two advances move the stored step from 0 to 2 before either start fires at about 1 s. Both
  // then read 2, so step 1 never runs and its object stays hidden.
  EXPECT_EQ(rig.StoredStep(), 2);
  EXPECT_FALSE(rig.ObjectActive(1));
  EXPECT_TRUE(rig.ObjectActive(2));
  EXPECT_EQ(rig.Dialog(), "Third");
}

TEST_F(TutorialTest, AStepWithoutObjectShowsItsMessageAndGoesNoFurther) {
  Helper::GameFlow& broken = rig.AddStep({1.f, 0.f, 1.f}, "Lost");
  // Arrow and skip stay requested below, so the test shows that a missing object stops both after
  // the message is shown.
  broken.Object.reset();
  broken.isArrow = true;
  broken.isSkip = true;
  rig.AddStep({2.f, 0.f, 2.f});
  Begin();
  EXPECT_EQ(rig.Dialog(), "Lost");
  EXPECT_FALSE(rig.arrow.activeSelf());
  EXPECT_EQ(rig.StoredStep(), 0) << "the skip never happened";
}

TEST_F(TutorialTest, ReachingAGoThereStepAdvancesOnceAndRemembersIt) {
  rig.AddStep({0.f, 0.f, 0.f}, "Welcome");
  rig.AddStep({6.f, 0.f, 0.f}, "Go to the stall");
  rig.AddStep({9.f, 0.f, 9.f}, "Well done").TimeDelayToStart = 0.5f;
  // This is the object of step 1, so it is inactive, trigger included, until that step starts.
  Entity& stall = *rig.objects[1];
  Collider& volume = stall.AddComponent<Collider>();
  volume.isTrigger = true;
  volume.radius = 1.f;
  stall.AddComponent<GuidanceReachTrigger>().flagName = "StallTutorial";
  Begin();
  rig.flow.MakeGameFlow();  // the welcome is done: step 1 reveals the stall
  RunTo(0.5);
  ASSERT_TRUE(stall.activeSelf());

  // Goes in and out twice. Each stay lasts 0.1 s, about six frames, so that both the entry and the
  // exit are noticed and the second visit counts as a new entry.
  for (int visit = 0; visit < 2; ++visit) {
    rig.player.transform().SetPosition({6.f, 0.f, 0.f});
    RunTo(world.time().time + 0.1);
    rig.player.transform().SetPosition({-6.f, 0.f, 0.f});
    RunTo(world.time().time + 0.1);
  }
  EXPECT_EQ(rig.StoredStep(), 2) << "the second visit does not advance again";
  // The trigger stores its flag under the map's own key, built by OnMap from the flag name, and
  // not under the bare name.
  EXPECT_EQ(GlobalData::ReadInt(GlobalData::OnMap("StallTutorial")), 1);
  RunTo(world.time().time + 1.0);
  EXPECT_EQ(rig.Dialog(), "Well done");
}

TEST_F(TutorialTest, ADamagedStoredStepStartsFromTheBeginning) {
  rig.AddStep({1.f, 0.f, 1.f}, "Welcome");
  // A negative step can't index a step, so the flow has to fall back to 0 and treat the map as
  // fresh.
  GlobalData::SetCurrentStepNumber(kGuidanceMap, -3);
  Begin();
  EXPECT_EQ(rig.flow.CurrentFlowStep, 0);
  EXPECT_EQ(rig.Dialog(), "Welcome");
}

}  // namespace
}  // namespace freshstand
