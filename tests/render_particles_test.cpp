// Particle effects simulated headless: bursts, emission over time, stopping,
// looping, the floor, and leaving the world's random sequence alone.
#include <gtest/gtest.h>

#include "platform/visual/particle_effect.hpp"
#include "platform/world/world.hpp"

namespace freshstand {
namespace {

// Advances a World in simulated time and reads the effect's particle list and its playing and
// emitting states between steps. Each test gets a fresh world, sets the effect's fields, then
// calls Play() and Run(). Members are initialised in declaration order, so world must stay above
// fx, a reference to a component inside it.
class RenderParticles : public ::testing::Test {
 protected:
  World world{3};
  ParticleEffect& fx = world.CreateEntity("Effect").AddComponent<ParticleEffect>();
  void Run(double seconds) {
    // The predicate never holds, so only the time limit ends the run.
    world.RunUntil([] { return false; }, seconds);
  }
};

TEST_F(RenderParticles, ABurstPlaysThenFadesAway) {
  fx.burst = 25;
  fx.lifetime = 1.f;
  EXPECT_FALSE(fx.isPlaying());
  fx.Play();
  // Play() emits the burst itself: the full count is there before a frame has run.
  EXPECT_EQ(fx.particles.size(), 25u);
  EXPECT_TRUE(fx.isPlaying());
  EXPECT_FALSE(fx.isEmitting()) << "a pure burst has nothing more to emit";
  Run(0.3);
  EXPECT_EQ(fx.particles.size(), 25u);
  Run(1.2);  // every particle lives at most 1.3 lifetimes
  EXPECT_TRUE(fx.particles.empty());
  EXPECT_FALSE(fx.isPlaying());
}

TEST_F(RenderParticles, EmitsAtItsRateUntilItsDurationOrForEverWhenLooping) {
  struct Case {
    const char* what;
    bool loop;
    bool stillEmitting;
  };
  for (const Case c : {Case{"once", false, false}, Case{"looping", true, true}}) {
    // Both cases reuse one effect, and particles left from the first would be counted in the
    // second.
    fx.Clear();
    fx.burst = 0;
    fx.rate = 40;
    fx.duration = 0.5f;
    // The counts below rely on no particle dying within the 1.75 s a case runs.
    fx.lifetime = 5.f;
    fx.loop = c.loop;
    fx.Play();
    Run(0.25);
    EXPECT_NEAR(static_cast<float>(fx.particles.size()), 10.f, 2.f) << c.what;
    Run(1.0);
    EXPECT_EQ(fx.isEmitting(), c.stillEmitting) << c.what;
    const std::size_t count = fx.particles.size();
    // After 1.25 s a looping effect has emitted 40 * 1.25 = 50; the other stopped at 0.5 s with 40
    // * 0.5 = 20.
    EXPECT_NEAR(static_cast<float>(count), c.loop ? 50.f : 20.f, 3.f) << c.what;
    fx.Stop();
    Run(0.5);
    EXPECT_EQ(fx.particles.size(), count) << c.what << ": stopping keeps the live particles";
  }
}

TEST_F(RenderParticles, ConfettiSettlesOnTheFloorAndDisablingClearsIt) {
  fx.kind = "Confetti";
  fx.burst = 40;
  fx.lifetime = 4.f;
  fx.Play();
  Run(2.5);
  // An empty list would let the loop below pass without checking anything.
  ASSERT_FALSE(fx.particles.empty());
  for (const ParticleEffect::Particle& p : fx.particles) EXPECT_GE(p.position.y, 0.f);
  fx.entity().SetActive(false);
  EXPECT_TRUE(fx.particles.empty());
  EXPECT_FALSE(fx.isPlaying());
}

TEST_F(RenderParticles, AnEffectPlayedOnStartPlaysAgainEachTimeItIsShownAgain) {
  Entity& shown = world.CreateEntity("Shown");
  // Switched off before the component is added, so playOnStart and burst are set before the first
  // showing.
  shown.SetActive(false);
  ParticleEffect& effect = shown.AddComponent<ParticleEffect>();
  effect.playOnStart = true;
  effect.burst = 10;
  for (int showing = 0; showing < 3; ++showing) {
    shown.SetActive(true);
    Run(0.05);
    EXPECT_EQ(effect.particles.size(), 10u) << "showing " << showing;
    shown.SetActive(false);
    EXPECT_TRUE(effect.particles.empty());
  }
}

TEST_F(RenderParticles, LeavesTheWorldsRandomSequenceAlone) {
  // A twin built with the same argument but never run: the values match only if the effect drew
  // nothing from its world's sequence.
  World quiet{3};
  fx.burst = 100;
  fx.Play();
  Run(0.5);
  EXPECT_EQ(world.random().Value(), quiet.random().Value());
}

}  // namespace
}  // namespace freshstand
