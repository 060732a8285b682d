// The tutorial progress bar: gains shown as a fraction of the total, stored
// so that they survive a restart.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/global_data.hpp"
#include "guidance_rig.hpp"

namespace freshstand {
namespace {

using testing::kGuidanceMap;

constexpr double kFrame = 1.0 / 60.0;

// One run of the map: a world on the shared store.
struct MapRun {
  // The step is added before the first frame because the flow starts on that frame. Progress
  // already in the store is picked up here too.
  explicit MapRun(PrefStore& store) : rig(world, store) {
    rig.AddStep({1.f, 0.f, 1.f});
    world.Frame(kFrame);
  }
  void Wait(double seconds) {
    // The condition never holds, so the world runs for the full time.
    world.RunUntil([] { return false; }, seconds, kFrame);
  }
  // Must stay above rig, which is built from it and destroyed before it.
  World world;
  testing::GuidanceRig rig;
};

class ProgressBarTest : public ::testing::Test {
 protected:
  // Store and binding outlive each MapRun, so whatever a second run knows of the first has come
  // through the store.
  PrefStore store;
  GlobalData::Binding binding{store, [] { return std::string(kGuidanceMap); }};
};

TEST_F(ProgressBarTest, TwoGainsShowFourHundredthsAndStoreTheFraction) {
  MapRun run(store);
  EXPECT_FLOAT_EQ(run.rig.flow.CurrentProgressSteps, 0.f);
  run.rig.flow.UpgradeProgressBar(2.f);
  run.rig.flow.UpgradeProgressBar(2.f);
  EXPECT_FLOAT_EQ(run.rig.flow.CurrentProgressSteps, 4.f);
  // The flow counts in steps out of 100 while the store holds the fraction: two gains of 2 make 4
  // steps, saved as 0.04.
  EXPECT_NEAR(store.GetFloat("progressFiller" + std::string(kGuidanceMap)), 0.04, 1e-6);

  EXPECT_TRUE(run.rig.bar.activeSelf()) << "the bar shows when the progress moves";
  run.Wait(GuidanceHud::kProgressFillSeconds + 0.05);
  EXPECT_NEAR(run.rig.filler->fillAmount(), 4.f / 100.f, 1e-6f);
  EXPECT_TRUE(run.rig.bar.activeSelf());
  run.Wait(GuidanceHud::kProgressHideDelaySeconds);
  EXPECT_FALSE(run.rig.bar.activeSelf()) << "and hides a while after the fill arrived";
}

TEST_F(ProgressBarTest, AGainWhileTheBarWaitsToHideGlidesOnAndHidesFiveSecondsAfterTheNewFill) {
  MapRun run(store);
  run.Wait(GuidanceHud::kProgressFillSeconds + GuidanceHud::kProgressHideDelaySeconds + 0.1);
  ASSERT_FALSE(run.rig.bar.activeSelf()) << "the stored fill was shown at start, then hidden";
  run.rig.flow.UpgradeProgressBar(2.f);
  // Lands 3 s into the wait to hide, so the second gain arrives while the first hide is still
  // pending.
  run.Wait(GuidanceHud::kProgressFillSeconds + 3.0);
  ASSERT_TRUE(run.rig.bar.activeSelf());
  run.rig.flow.UpgradeProgressBar(2.f);
  run.Wait(0.5);
  EXPECT_GT(run.rig.filler->fillAmount(), 0.02f);
  EXPECT_LT(run.rig.filler->fillAmount(), 0.04f) << "the fill glides from where it stood";
  // With a fill of 1 s and a wait of 5 s the new hide falls 6 s after the second gain. This check
  // comes at 5.85 s and the last at 6.15 s, while the earlier hide was due after 2 s.
  run.Wait(0.55 + GuidanceHud::kProgressHideDelaySeconds - 0.2);
  EXPECT_TRUE(run.rig.bar.activeSelf()) << "the earlier wait no longer hides it";
  EXPECT_NEAR(run.rig.filler->fillAmount(), 0.04f, 1e-6f);
  run.Wait(0.3);
  EXPECT_FALSE(run.rig.bar.activeSelf());
}

TEST_F(ProgressBarTest, TheProgressSurvivesARestart) {
  {
    // The inner scope ends the first run before the second begins, as closing the game would.
    MapRun first(store);
    first.rig.flow.UpgradeProgressBar(2.f);
    first.rig.flow.UpgradeProgressBar(2.f);
  }
  MapRun second(store);
  EXPECT_FLOAT_EQ(second.rig.flow.CurrentProgressSteps, 4.f);
  second.Wait(GuidanceHud::kProgressFillSeconds + 0.05);
  EXPECT_NEAR(second.rig.filler->fillAmount(), 0.04f, 1e-6f) << "the HUD shows the stored fill at start";
  second.rig.flow.UpgradeProgressBar(2.f);
  // The gain is added to the restored 4 steps, giving 6; a restart from zero would store 0.02.
  EXPECT_NEAR(store.GetFloat("progressFiller" + std::string(kGuidanceMap)), 0.06, 1e-6);
}

TEST_F(ProgressBarTest, EachMapKeepsItsOwnProgress) {
  {
    MapRun run(store);
    run.rig.flow.UpgradeProgressBar(2.f);
  }
  // Uses the same store under another map name, so only the name in the key keeps the two
  // progresses apart.
  GlobalData::Binding other{store, [] { return std::string("IceCreamMap"); }};
  MapRun elsewhere(store);
  EXPECT_FLOAT_EQ(elsewhere.rig.flow.CurrentProgressSteps, 0.f);
}

}  // namespace
}  // namespace freshstand
