#pragma once
// The component kit's trigger: tells its listeners which entity entered or
// left the trigger volume on its entity; with `_useTagsLimit` only entities
// tagged with one of the non-empty `_allowedTags`.

#include <string>
#include <string_view>
#include <vector>

#include "platform/hud/hud_types.hpp"
#include "platform/world/component.hpp"

namespace freshstand::Quenholt {

class Trigger : public Component {
 public:
  std::string_view TypeName() const override { return "Trigger"; }

  bool _useTagsLimit = false;
  std::vector<std::string> _allowedTags;
  HudEvent<Entity&> OnEnterTrigger;
  HudEvent<Entity&> OnExitTrigger;

  bool Allows(const Entity& other) const;
  void OnTriggerEnter(Entity& other) override;
  void OnTriggerExit(Entity& other) override;
};

}  // namespace freshstand::Quenholt
