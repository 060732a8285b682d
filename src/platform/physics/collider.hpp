#pragma once
// A shape on the floor plane attached to an entity: a solid (walls, counters,
// characters) or, with isTrigger, a volume that reports who is inside it.
//
// The shape follows the entity's world position and yaw; pitch and roll are
// ignored, as everything in the game stands on the floor. The entity's scale on
// X and Z stretches a box's size, and a circle's radius by the larger of the two.
// The fields are plain members so that a map file can set them.

#include <cstdint>
#include <glm/glm.hpp>
#include <string_view>

#include "platform/physics/shapes.hpp"
#include "platform/world/component.hpp"

namespace freshstand {

class PhysicsWorld;
class Rigidbody;

class Collider final : public Component {
 public:
  ShapeKind shape = ShapeKind::Circle;
  float radius = 0.5f;       // circles, in metres before scaling
  glm::vec2 size{1.f, 1.f};  // boxes: full extent along local X and local Z
  glm::vec3 center{0.f};     // offset in the entity's local space (its y is ignored)
  bool isTrigger = false;

  ~Collider() override;
  std::string_view TypeName() const override { return "Collider"; }

  // The shape where the entity stands now.
  FloorShape WorldShape() const;
  // The same, worked out again only when a transform up the entity's chain or
  // one of the shape fields changed since the last call: what the physics step
  // uses, so that colliders standing still cost next to nothing.
  const FloorShape& CurrentWorldShape() const;
  // The body on the same entity, if any: a collider without one is static.
  Rigidbody* attachedRigidbody() const { return body_; }
  // Takes part in contacts and pushes: enabled on an active entity.
  bool participating() const { return isActiveAndEnabled(); }

  void Awake() override;
  void OnDestroy() override;

 private:
  friend class PhysicsWorld;
  PhysicsWorld* physics_ = nullptr;  // set while registered
  std::uint32_t id_ = 0;             // unique for the world's lifetime, orders contacts
  std::size_t slot_ = 0;             // index in the physics world's list
  Rigidbody* body_ = nullptr;        // kept in step by both registrations

  // What CurrentWorldShape last worked out, and from what.
  struct ShapeCache {
    FloorShape shape;
    std::uint64_t transformStamp = 0;
    ShapeKind kind = ShapeKind::Circle;
    float radius = 0.f;
    glm::vec2 size{0.f};
    glm::vec3 center{0.f};
    bool valid = false;
  };
  mutable ShapeCache cache_;
};

}  // namespace freshstand
