// The character's coin effect: the pool, the coins flying one after another,
// one flight at a time, and stopping it.
#include <gtest/gtest.h>

#include <string>

#include "platform/world/world.hpp"
#include "unlocks/player_coin_effect.hpp"

namespace freshstand {
namespace {

// Runs PlayerCoinEffect in a bare world at 100 frames a second and checks the coins' flags and
// positions at chosen moments. CoinRun sets the prefab, the pool size and both end points, runs
// one frame and then fills the pool that CollectEffect draws on. The isroutine flag is true from
// that call until the last coin has landed or the flight is stopped, and a new flight can start
// only while it is false.
constexpr double kFrame = 1.0 / 100.0;
constexpr glm::vec3 kFrom{3.f, 0.f, 0.f};
constexpr glm::vec3 kTo{0.f, 1.5f, 0.f};

struct CoinRun {
  explicit CoinRun(int pool) {
    from.transform().SetPosition(kFrom);
    to.transform().SetPosition(kTo);
    effect.CoinPrefab = {"Coin",
                         [](World& w, Entity* parent) -> Entity& { return w.CreateEntity("Coin", parent); }};
    effect.WantCoinPool = pool;
    effect.CollectFromPoint = &from;
    effect.InitPoint = &to;
    world.Frame(kFrame);
    effect.PoolEffectCoins();
  }
  void Run(double seconds) {
    world.RunUntil([] { return false; }, seconds, kFrame);
  }
  int Shown() const {
    int n = 0;
    for (const Handle<Entity>& c : effect.EffectCoins) n += c->activeSelf() ? 1 : 0;
    return n;
  }

  World world{1};
  Entity& character = world.CreateEntity("Player");
  Entity& from = world.CreateEntity("CollectFrom");
  Entity& to = world.CreateEntity("CoinAnchor", &character);
  PlayerCoinEffect& effect = character.AddComponent<PlayerCoinEffect>();
};

TEST(PlayerCoinEffect, PoolsHiddenCoinsUnderTheAnchor) {
  CoinRun run(4);
  ASSERT_EQ(run.effect.EffectCoins.size(), 4u);
  for (const Handle<Entity>& coin : run.effect.EffectCoins) {
    EXPECT_EQ(coin->parent(), &run.to);
    EXPECT_FALSE(coin->activeSelf());
  }
}

TEST(PlayerCoinEffect, CoinsFlyOneAfterAnotherAndHideAsTheyLand) {
  CoinRun run(3);
  run.effect.CollectEffect();
  EXPECT_TRUE(run.effect.isroutine);
  Entity& first = *run.effect.EffectCoins[0].get();
  EXPECT_TRUE(first.activeSelf());
  EXPECT_EQ(run.Shown(), 1);
  EXPECT_LT(glm::length(first.transform().position() - kFrom), 1e-4f) << "it leaves from the collect point";
  run.Run(0.12);
  // The coin climbs from height 0 to 1.5, so on a straight line it could not be above 1.5 before
  // landing.
  EXPECT_GT(first.transform().position().y, kTo.y) << "on its arc";
  run.effect.CollectEffect();  // a second call while coins fly changes nothing
  // At 0.12 + 0.15 = 0.27 s the first coin is down and the second has left. By 0.87 s the three
  // have finished.
  run.Run(0.15);
  EXPECT_FALSE(first.activeSelf()) << "landed and hidden";
  EXPECT_EQ(run.Shown(), 1) << "the second coin is on its way";
  run.Run(0.6);
  EXPECT_EQ(run.Shown(), 0);
  EXPECT_FALSE(run.effect.isroutine);
  run.effect.CollectEffect();
  EXPECT_EQ(run.Shown(), 1) << "a new flight may start once the last ended";
}

TEST(PlayerCoinEffect, StoppingEndsTheFlightBeforeTheNextCoin) {
  CoinRun run(3);
  run.effect.CollectEffect();
  // The first coin is already in the air at this point, so the checks below look at the other two,
  // which must not set out.
  run.effect.StopCollectRoutine();
  EXPECT_FALSE(run.effect.isroutine);
  run.Run(1.0);
  EXPECT_FALSE(run.effect.EffectCoins[1]->activeSelf());
  EXPECT_FALSE(run.effect.EffectCoins[2]->activeSelf());
}

}  // namespace
}  // namespace freshstand
