#pragma once
// The component kit's world-space pointer: an arrow that floats beside the
// player, turned towards a target, and that disappears (or destroys itself)
// once the player is within reach of the target.

#include <glm/glm.hpp>
#include <string_view>

#include "platform/hud/hud_types.hpp"
#include "platform/world/component.hpp"
#include "platform/world/handle.hpp"

namespace freshstand::Quenholt {

enum class ReachAction { Disable = 0, Destroy = 1 };

class PointerArrow : public Component {
 public:
  static constexpr std::string_view kPlayerTag = "Player";
  // Closer than this the direction to the target is taken as none.
  static constexpr float kSamePlace = 0.00001f;

  std::string_view TypeName() const override { return "PointerArrow"; }

  bool _setTargetFromInspector = false;
  Handle<Entity> Target;
  bool _setPlayerManually = false;
  Handle<Entity> _player;
  float _distanceToPlayer = 0.f;  // how far from the player the arrow floats
  float _reachDistance = 0.f;     // the player counts as arrived within this
  glm::vec3 _positionOffset{0.f};
  glm::vec3 _eulerAnglesOffset{0.f};  // degrees: x pitch, y added to the heading, z roll
  ReachAction _reachAction = ReachAction::Disable;
  HudEvent<> OnReach;

  void Start() override;
  void Update() override;
};

}  // namespace freshstand::Quenholt
