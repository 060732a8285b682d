#pragma once
// Completes a "go there" tutorial step: the first time the player walks into
// this entity's trigger volume on a map, the tutorial advances, and a stored
// flag ("flagName" + map name) keeps it from advancing again.

#include <string>
#include <string_view>

#include "platform/world/component.hpp"

namespace freshstand {

class GuidanceReachTrigger : public Component {
 public:
  static constexpr std::string_view kPlayerTag = "Player";

  std::string_view TypeName() const override { return "GuidanceReachTrigger"; }

  std::string flagName = "ReachTutorial";  // stored as flagName + map name, 1 once reached

  void OnTriggerEnter(Entity& other) override;
  bool Reached() const;
};

}  // namespace freshstand
