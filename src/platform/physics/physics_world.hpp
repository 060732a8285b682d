#pragma once
// Placeholder interface, replaced by the physics.
namespace freshstand {
class World;
class Entity;
class PhysicsWorld {
 public:
  explicit PhysicsWorld(World& world) : world_(world) {}
  // One physics step: moves bodies, then reports trigger enter, stay and exit.
  void Step(double seconds);
  // The entity is about to be destroyed: contacts involving it end now.
  void OnEntityDestroyed(Entity& entity);
 private:
  World& world_;
};
}  // namespace freshstand
