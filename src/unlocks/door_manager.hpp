#pragma once
// A door that opens for the player and for customers: an entity tagged
// "Player" or "Customer" entering the door's trigger volume sets the
// animator's bool "Open", one leaving clears it. There is no count of who is
// inside: the first to leave closes the door. A "Door" model on the
// animator's entity slides its panels with "Open".

#include <string_view>

#include "platform/animation/animator.hpp"
#include "platform/world/component.hpp"
#include "platform/world/handle.hpp"

namespace freshstand {

class DoorManager : public Component {
 public:
  static constexpr std::string_view kOpen = "Open";

  std::string_view TypeName() const override { return "DoorManager"; }

  Handle<Animator> DoorAnimator;

  void OnTriggerEnter(Entity& other) override;
  void OnTriggerExit(Entity& other) override;

 private:
  void SetOpen(const Entity& other, bool open);
};

}  // namespace freshstand
