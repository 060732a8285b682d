/*
 * Runs a world tween from the camera's current size; the setter holds a handle, since the tween
 * can outlive the reference.
 */
#include "platform/visual/camera_zoom.hpp"

#include "platform/world/world.hpp"

namespace freshstand {

Tween ZoomCamera(Camera& camera, float size, double seconds, const Handle<Object>& owner) {
  const Handle<Camera> target = &camera;
  return camera.world().tweens().Value(
      camera.size, size, seconds,
      [target](float v) {
        if (Camera* c = target.get()) c->size = v;
      },
      owner);
}

}  // namespace freshstand
