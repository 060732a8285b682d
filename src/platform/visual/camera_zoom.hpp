#pragma once
// Eases a camera's view size to `size` over `seconds`: the zoom of every
// camera show. The tween stops with `owner` and does nothing once the camera
// is gone.

#include "platform/tween/tween_engine.hpp"
#include "platform/visual/camera.hpp"

namespace freshstand {

Tween ZoomCamera(Camera& camera, float size, double seconds, const Handle<Object>& owner);

}  // namespace freshstand
