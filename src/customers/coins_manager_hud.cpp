/*
 * Keeps two queues of idle HUD coins and sends coins from them on jumps to one of two targets.
 * Awake fills the queues, Fly takes coins from the front, and the completion callback of each jump
 * puts the coin back at the end, so a queue holds only coins that are not flying. With an empty
 * queue or without a target, a flight does nothing.
 */
#include "customers/coins_manager_hud.hpp"

#include <memory>

#include "platform/log/log.hpp"
#include "platform/tween/tween_engine.hpp"
#include "platform/world/world.hpp"

namespace freshstand {

void CoinsManager::Awake() {
  if (!Instance) Instance = this;
  if (maxCoins <= 0 && maxCoinsTo <= 0) return;
  if (!animatedCoinTemplate || !canvasRect) {
    Log::Warning("CoinsManager: " + entity().Path() + ": no coin template or HUD layer; coins will not fly");
    return;
  }
  Fill(coinsQueue, maxCoins);
  Fill(coinsQueueTo, maxCoinsTo);
}

void CoinsManager::Fill(std::deque<Handle<Entity>>& pool, int count) {
  Entity* canvas = canvasRect.get();
  for (int i = 0; i < count; ++i) {
    Entity* coin = animatedCoinTemplate.Instantiate(world(), canvas);
    coin->SetParent(canvas, false);
    coin->SetActive(false);
    pool.push_back(coin);
  }
}

void CoinsManager::Animate(glm::vec3 position, int amount) { Fly(coinsQueue, false, position, amount); }

void CoinsManager::AnimateTo(glm::vec3 position, int amount) { Fly(coinsQueueTo, true, position, amount); }

void CoinsManager::Fly(std::deque<Handle<Entity>>& pool, bool spending, glm::vec3 start, int amount) {
  const Entity* destination = (spending ? targetTo : target).get();
  if (!destination) return;
  const glm::vec3 end = destination->transform().position();
  TweenEngine& tweens = world().tweens();
  Random& random = world().random();
  const Handle<CoinsManager> self = this;
  for (int n = 0; n < amount; ++n) {
    Entity* coin = nullptr;
    while (!pool.empty() && !coin) {  // coins go with the HUD when the map unloads
      coin = pool.front().get();
      pool.pop_front();
    }
    if (!coin) return;  // the pool is empty: the remaining coins are skipped

    coin->SetActive(true);
    // The start is a local position under the HUD layer, while the jump ends at a world position.
    coin->transform().SetLocalPosition({start.x + random.Range(-spread, spread), start.y, start.z});
    const double seconds = random.Range(minAnimDuration, maxAnimDuration);
    const Handle<Entity> flying = coin;
    // Shared by both callbacks so that each update can end the shrink begun by the one before, and
    // landing can end the last one before it sets the scale.
    auto shrink = std::make_shared<Tween>();
    tweens.Jump(*coin, end, kJumpHeight, 1, seconds, Space::World)
        .SetEase(easeType)
        .OnUpdate([&tweens, flying, shrink] {
          Entity* c = flying.get();
          if (!c) return;
          shrink->Kill();
          *shrink = tweens.Scale(*c, kFlightScale, kShrinkSeconds);
        })
        .OnComplete([flying, self, shrink, spending] {
          shrink->Kill();
          Entity* c = flying.get();
          if (!c) return;
          c->transform().SetLocalScale(glm::vec3(kLandedScale));
          c->SetActive(false);
          // The manager may be gone by now, so the queue is reached through its handle and not
          // captured by reference.
          if (CoinsManager* manager = self.get())
            (spending ? manager->coinsQueueTo : manager->coinsQueue).push_back(flying);
        });
  }
}

}  // namespace freshstand
