#pragma once
// Where the renderer draws an entity this frame. An entity that takes part in
// the world's PoseHistory (a moving body, a tower item) is drawn at the blend
// of its poses after the last two physics steps, by Time::fixedStepAlpha, and
// everything under it is drawn relative to it. When its pose is no longer the
// one recorded after the last step (a tween or a script moved it since), it is
// drawn where it stands. Plain maths on the world: no GPU, no allocation.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace freshstand {
class Entity;
}

namespace freshstand::render {

// The world-space motion from where the entity's nearest interpolated
// ancestor (itself included) stands to where it is drawn: the identity when
// there is none, or when it is drawn where it stands.
glm::mat4 DrawnOffset(const Entity& entity, float alpha);

// The entity's world matrix as drawn.
glm::mat4 DrawnMatrix(const Entity& entity, float alpha);
// A world point carried along with the entity's drawn pose (a label's anchor).
glm::vec3 DrawnPoint(const Entity& entity, const glm::vec3& worldPoint, float alpha);

}  // namespace freshstand::render
