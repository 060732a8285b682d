#include "platform/visual/model.hpp"

#include <algorithm>
#include <cmath>

#include "platform/visual/camera.hpp"
#include "platform/visual/particle_effect.hpp"
#include "platform/visual/world_label.hpp"
#include "platform/world/entity.hpp"

namespace freshstand {

// Far more copies than any floor needs: a typo in a map must not stall the renderer.
constexpr int kMaxCopiesPerAxis = 256;

glm::ivec2 Model::Copies() const {
  auto count = [](float v) {
    if (!std::isfinite(v)) return 1;
    return std::clamp(static_cast<int>(std::lround(v)), 1, kMaxCopiesPerAxis);
  };
  return {count(repeat.x), count(repeat.y)};
}

void Model::OnEnable() { List(world(), this); }
void Model::OnDisable() { Unlist(); }

void WorldLabel::OnEnable() { List(world(), this); }
void WorldLabel::OnDisable() { Unlist(); }

void Billboard::OnEnable() { List(world(), this); }
void Billboard::OnDisable() { Unlist(); }

}  // namespace freshstand
