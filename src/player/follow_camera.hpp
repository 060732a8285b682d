#pragma once
// The component kit's billboard: every frame its entity faces the same way as
// the main camera, so labels and icons read flat on the screen.

#include <string_view>

#include "platform/world/component.hpp"
#include "platform/world/handle.hpp"

namespace freshstand::Quenholt {

class FollowCamera : public Component {
 public:
  static constexpr std::string_view kMainCameraTag = "MainCamera";

  std::string_view TypeName() const override { return "FollowCamera"; }

  Handle<Entity> _camera;  // the main camera's entity

  void Awake() override;
  // After the frame's updates, when the camera has moved and turned.
  void LateUpdate() override;
};

}  // namespace freshstand::Quenholt
