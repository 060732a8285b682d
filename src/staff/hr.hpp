#pragma once
// The HR room: its trigger volume opens the staff panel for the player (the
// buttons follow the cash, the joystick lets go and hides; on a map with the
// full HUD the panel opens behind its transition, and the free-hire panel
// opens instead while the next hire is free) and takes in
// returning workers, who stand and decide again. It answers the panel's six
// actions raised on the event hub: hire, speed and capacity, each paid or
// for a rewarded ad; a rewarded ad names the worker manager's rewarded
// operation as the owner of its purpose, and nothing happens until the ad
// manager grants it. While enabled after its start it listens.

#include <string_view>

#include "core/helper_enums.hpp"
#include "platform/world/component.hpp"

namespace freshstand {

class HR : public Component {
 public:
  std::string_view TypeName() const override { return "HR"; }

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnTriggerEnter(Entity& other) override;

  void HireEmployee();
  void HireEmployeeRewarded();
  void UpdateEmployeeSpeed();
  void UpdateEmployeeSpeedRewarded();
  void UpdateEmployeeCapacity();
  void UpdateEmployeeCapacityRewarded();

 private:
  void Listen(bool on);
  // Asks the ad manager for a rewarded ad of `type`; `grant` runs when it is earned.
  void RequestReward(Helper::AdsTypes type, void (*grant)());

  bool started_ = false;
  bool listening_ = false;
};

}  // namespace freshstand
