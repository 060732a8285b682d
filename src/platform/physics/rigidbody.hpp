#pragma once
// Makes an entity a body: something that moves (characters, carts) and that sets
// off trigger volumes. Every physics step a body that is not kinematic moves by
// its velocity on the floor plane and is then pushed out of the static solids.
// Kinematic bodies are moved by code or agents and are never pushed. Bodies do
// not push each other: characters walk through one another.
//
// A disabled Rigidbody stops moving the entity but still makes it a body, so
// that its colliders never turn into walls. One Rigidbody per entity; it uses
// the colliders on its own entity (not those of children).

#include <cstddef>
#include <glm/glm.hpp>
#include <string_view>
#include <vector>

#include "platform/world/component.hpp"

namespace freshstand {

class Collider;
class PhysicsWorld;

class Rigidbody final : public Component {
 public:
  glm::vec3 velocity{0.f};  // metres per second in world space; y is ignored
  bool isKinematic = false;

  ~Rigidbody() override;
  std::string_view TypeName() const override { return "Rigidbody"; }

  void Awake() override;
  void OnDestroy() override;

 private:
  friend class PhysicsWorld;
  PhysicsWorld* physics_ = nullptr;  // set while registered
  std::size_t slot_ = 0;
  std::vector<Collider*> colliders_;  // registered colliders of the entity, kept by the physics world
};

}  // namespace freshstand
