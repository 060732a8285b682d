#pragma once
// Placeholder interface, replaced by the tween engine.
namespace freshstand {
class World;
class TweenEngine {
 public:
  explicit TweenEngine(World& world) : world_(world) {}
  // Advances every live tween: scaled ones by scaledSeconds, unscaled ones by realSeconds.
  void Tick(double scaledSeconds, double realSeconds);
 private:
  World& world_;
};
}  // namespace freshstand
