#include "platform/tween/tween_engine.hpp"
namespace freshstand {
void TweenEngine::Tick(double, double) { (void)world_; }
}  // namespace freshstand
