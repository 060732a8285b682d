#include "platform/visual/model.hpp"

#include "platform/visual/camera.hpp"
#include "platform/visual/particle_effect.hpp"
#include "platform/visual/world_label.hpp"
#include "platform/world/entity.hpp"

namespace freshstand {

void Model::OnEnable() { List(world(), this); }
void Model::OnDisable() { Unlist(); }

void WorldLabel::OnEnable() { List(world(), this); }
void WorldLabel::OnDisable() { Unlist(); }

void Billboard::OnEnable() { List(world(), this); }
void Billboard::OnDisable() { Unlist(); }

}  // namespace freshstand
