#pragma once
// The character's coin effect: a pool of coins under InitPoint that, on
// CollectEffect, fly one after another from CollectFromPoint to InitPoint (a
// 2 m arc in 0.25 s each, 0.25 s apart) and hide as they land. Map bindings
// call it; no game code does.

#include <string_view>
#include <vector>

#include "core/object_template.hpp"
#include "platform/routine/routine.hpp"
#include "platform/world/component.hpp"
#include "platform/world/handle.hpp"

namespace freshstand {

class PlayerCoinEffect : public Component {
 public:
  static constexpr float kJumpHeight = 2.f;
  static constexpr double kJumpSeconds = 0.25;
  static constexpr double kCoinGapSeconds = 0.25;

  std::string_view TypeName() const override { return "PlayerCoinEffect"; }

  ObjectTemplate CoinPrefab;
  int WantCoinPool = 0;
  std::vector<Handle<Entity>> EffectCoins;
  Handle<Entity> DropToPoint;  // kept for the map's layout; the drop effect shows nothing
  Handle<Entity> CollectFromPoint;
  Handle<Entity> InitPoint;
  RoutineHandle routine;
  bool isroutine = false;

  // Adds WantCoinPool hidden coins under InitPoint.
  void PoolEffectCoins();
  // Flies the pooled coins in order, unless a flight is already running.
  void CollectEffect();
  void StopCollectRoutine();
  void DropEffect() {}

 private:
  Routine FlyCoins();
};

}  // namespace freshstand
