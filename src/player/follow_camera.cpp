#include "player/follow_camera.hpp"

#include "platform/log/log.hpp"
#include "platform/visual/camera.hpp"
#include "platform/world/entity.hpp"
#include "platform/world/world.hpp"
#include "player/kit_settings.hpp"

namespace freshstand::Quenholt {

void FollowCamera::Awake() {
  // The tag first: while a map is being woken its camera may not be listed yet.
  if (Entity* tagged = world().FindWithTag(kMainCameraTag)) {
    _camera = tagged;
  } else if (Camera* main = Camera::Main(world())) {
    _camera = &main->entity();
  }
  if (!_camera && Settings::ShowWarnings) {
    Log::Error("FollowCamera: can't find camera. Are you sure the camera has a MainCamera tag?");
  }
}

void FollowCamera::LateUpdate() {
  const Entity* camera = _camera.get();
  if (!camera) return;
  Transform& t = entity().transform();
  t.LookAt(t.position() + camera->transform().forward(), glm::vec3(0.f, 1.f, 0.f));
}

}  // namespace freshstand::Quenholt
