#include "platform/physics/physics_world.hpp"
namespace freshstand {
void PhysicsWorld::Step(double) { (void)world_; }
void PhysicsWorld::OnEntityDestroyed(Entity&) {}
}  // namespace freshstand
