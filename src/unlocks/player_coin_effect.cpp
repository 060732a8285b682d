/*
 * Plays a coin flight from a pool of reused entities. PoolEffectCoins has to fill EffectCoins
 * before CollectEffect has anything to fly; FlyCoins then walks the list, and isroutine keeps a
 * second flight from starting over the first.
 */
#include "unlocks/player_coin_effect.hpp"

#include "platform/log/log.hpp"
#include "platform/tween/tween_engine.hpp"
#include "platform/world/world.hpp"

namespace freshstand {

void PlayerCoinEffect::PoolEffectCoins() {
  Entity* parent = InitPoint.get();
  if (!CoinPrefab || !parent) {
    Log::Warning("PlayerCoinEffect: " + entity().Path() + ": needs CoinPrefab and InitPoint to pool coins");
    return;
  }
  // Each call adds to the list, so pooling twice with a count of 5 leaves 10 coins.
  for (int i = 0; i < WantCoinPool; ++i) {
    Entity* coin = CoinPrefab.Instantiate(world(), parent);
    coin->SetActive(false);
    EffectCoins.emplace_back(coin);
  }
}

void PlayerCoinEffect::CollectEffect() {
  if (isroutine) return;
  // Set before the start so that it cannot overwrite the routine's own reset at its end.
  isroutine = true;
  routine = StartRoutine(FlyCoins());
}

void PlayerCoinEffect::StopCollectRoutine() {
  if (!isroutine) return;
  isroutine = false;
  // Jumps already started are not cancelled here; those coins still hide through their own
  // completion.
  StopRoutine(routine);
}

Routine PlayerCoinEffect::FlyCoins() {
  // Copied: the list may grow while coins fly.
  const std::vector<Handle<Entity>> coins = EffectCoins;
  for (const Handle<Entity>& handle : coins) {
    Entity* coin = handle.get();
    const Entity* from = CollectFromPoint.get();
    const Entity* to = InitPoint.get();
    if (coin && from && to) {
      coin->transform().SetPosition(from->transform().position());
      coin->SetActive(true);
      world()
          .tweens()
          .Jump(*coin, to->transform().position(), kJumpHeight, 1, kJumpSeconds, Space::World)
          .SetEase(Ease::Linear)
          .OnComplete([handle] {
            if (Entity* landed = handle.get()) landed->SetActive(false);
          });
    }
    // Waits for a missing coin too, so the rhythm holds: 4 entries take about 1 s.
    co_await WaitForSeconds{kCoinGapSeconds};
  }
  isroutine = false;
}

}  // namespace freshstand
