#pragma once
// The HUD coin flight: pooled coin pictures that jump from a point of the HUD
// layer to the money icon (earning) or to a second destination (spending, the
// price pads). Purely visual: the money moves through the wallet. One per
// map; two pools, each created once and recycled, so a flight never creates
// or destroys anything. A flight asking for more coins than are idle flies
// only the idle ones.

#include <deque>
#include <glm/glm.hpp>
#include <string_view>

#include "core/instance_slot.hpp"
#include "core/object_template.hpp"
#include "platform/tween/ease.hpp"
#include "platform/world/component.hpp"
#include "platform/world/entity.hpp"
#include "platform/world/handle.hpp"

namespace freshstand {

class CoinsManager : public Component {
 public:
  static constexpr float kJumpHeight = 4.f;
  static constexpr float kFlightScale = 0.5f;  // a coin shrinks towards this while it flies
  static constexpr double kShrinkSeconds = 1.0;
  static constexpr float kLandedScale = 2.f;  // reset on landing, for its next flight

  // The map's coin flight: the first one created while none is alive.
  inline static InstanceSlot<CoinsManager> Instance;

  std::string_view TypeName() const override { return "CoinsManager"; }

  ObjectTemplate animatedCoinTemplate;
  Handle<Entity> target;      // the HUD money icon
  Handle<Entity> targetTo;    // where spending flights go
  Handle<Entity> canvasRect;  // parent of the coins
  int maxCoins = 0;
  std::deque<Handle<Entity>> coinsQueue;
  std::deque<Handle<Entity>> coinsQueueTo;
  int maxCoinsTo = 0;
  float minAnimDuration = 0.5f;
  float maxAnimDuration = 1.f;
  Ease easeType = Ease::Linear;
  float spread = 0;
  glm::vec3 targetPosition{0.f};  // kept for the map data; not read
  int Coins = 0;

  void Awake() override;

  void AddCoins(glm::vec3 position, int amount) { Animate(position, amount); }
  void AddCoinsTo(glm::vec3 position, int amount) { AnimateTo(position, amount); }
  void AddCoins(int amount) { Coins += amount; }

  void Animate(glm::vec3 position, int amount);
  void AnimateTo(glm::vec3 position, int amount);

 private:
  void Fill(std::deque<Handle<Entity>>& pool, int count);
  void Fly(std::deque<Handle<Entity>>& pool, bool spending, glm::vec3 start, int amount);
};

}  // namespace freshstand
