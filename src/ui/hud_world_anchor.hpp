#pragma once
// Keeps a HUD element over a point of the world (a marker over the
// character's head), after the camera has moved for the frame. The HUD whose
// screen size it reads is found once and kept (found again if it goes), so a
// frame does not walk the map's roots.

#include <glm/glm.hpp>
#include <string_view>

#include "platform/world/component.hpp"
#include "platform/world/handle.hpp"

namespace freshstand {

class Hud;

class HudWorldAnchor : public Component {
 public:
  std::string_view TypeName() const override { return "HudWorldAnchor"; }

  Handle<Entity> target;
  glm::vec3 worldOffset{0.f};  // from the target's position, in world units
  float liftPixels = 0.f;      // reference pixels higher on the screen

  void LateUpdate() override;

 private:
  Handle<Hud> hud_;
};

}  // namespace freshstand
