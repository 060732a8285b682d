/*
 * Finds the rigid motion that carries an entity from its present pose to the one between its last
 * two physics steps. One search up the parent chain decides whether there is such a motion, and
 * the public functions apply its answer to a matrix or a point. When the search finds none, they
 * return their input unmoved.
 */
#include "render/scene/drawn_pose.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/world/entity.hpp"
#include "platform/world/world.hpp"

namespace freshstand::render {

namespace {
glm::mat4 Pose(const glm::vec3& position, const glm::quat& rotation) {
  glm::mat4 m = glm::mat4_cast(rotation);
  m[3] = glm::vec4(position, 1.f);
  return m;
}

// The inverse of a rotation followed by a translation, without a general inverse.
glm::mat4 InversePose(const glm::vec3& position, const glm::quat& rotation) {
  // The conjugate equals the inverse only for a unit quaternion. With no rotation and position (2,
  // 0, 0) the result moves by (-2, 0, 0).
  const glm::quat back = glm::conjugate(rotation);
  return Pose(back * -position, back);
}

// The offset of DrawnOffset; false (and `offset` untouched) when it is the identity.
bool FindOffset(const Entity& entity, float alpha, glm::mat4& offset) {
  const PoseHistory& poses = entity.world().poses();
  if (poses.size() == 0) return false;
  for (const Entity* e = &entity; e; e = e->parent()) {
    const InterpolatedPose* pose = poses.Find(*e);
    if (!pose) continue;
    // The nearest one decides: its records are world poses, ancestors included.
    const Transform& t = e->transform();
    const glm::vec3 position = t.position();
    const glm::quat rotation = t.rotation();
    if (position != pose->currentPosition || rotation != pose->currentRotation) return false;
    const float a = glm::clamp(alpha, 0.f, 1.f);
    const glm::vec3 drawnPosition = glm::mix(pose->previousPosition, pose->currentPosition, a);
    const glm::quat drawnRotation = glm::slerp(pose->previousRotation, pose->currentRotation, a);
    // Read from right to left: undo the standing pose, then apply the drawn one. A body recorded
    // at x 3 and then 4, drawn at alpha 0.25, belongs at 3.25, so the offset moves it by -0.75.
    offset = Pose(drawnPosition, drawnRotation) * InversePose(position, rotation);
    return true;
  }
  return false;
}
}  // namespace

glm::mat4 DrawnOffset(const Entity& entity, float alpha) {
  glm::mat4 offset(1.f);
  FindOffset(entity, alpha, offset);
  return offset;
}

glm::mat4 DrawnMatrix(const Entity& entity, float alpha) {
  // Left unset here, and read only after FindOffset has returned true and written it.
  glm::mat4 offset;
  const glm::mat4 standing = entity.transform().localToWorld();
  return FindOffset(entity, alpha, offset) ? offset * standing : standing;
}

glm::vec3 DrawnPoint(const Entity& entity, const glm::vec3& worldPoint, float alpha) {
  glm::mat4 offset;
  return FindOffset(entity, alpha, offset) ? glm::vec3(offset * glm::vec4(worldPoint, 1.f)) : worldPoint;
}

}  // namespace freshstand::render
