#pragma once
// The no-connection notice: shows `PopupPanel` while the device reaches no
// network and hides it once it does. The network is checked when the checker
// starts and then every `a` frames (map data), whatever the frame rate.
// `connectButton` opens the system's network picker.

#include <string_view>

#include "core/instance_slot.hpp"
#include "platform/hud/hud_widgets.hpp"
#include "platform/world/component.hpp"
#include "platform/world/handle.hpp"

namespace freshstand {

class WiFiChecker : public Component {
 public:
  std::string_view TypeName() const override { return "WiFiChecker"; }
  // Once a second at the usual 60 frames a second: quick to notice, cheap to ask.
  static constexpr int kDefaultCheckFrames = 60;

  // The first one created.
  inline static InstanceSlot<WiFiChecker> Instance;

  Handle<Entity> PopupPanel;
  Handle<HudButton> connectButton;
  int a = kDefaultCheckFrames;  // frames between checks
  float timer = 0;              // frames since the last check

  void Awake() override;
  void Start() override;
  void Update() override;

  void CheckWiFiStatus();
  void OpenWiFiSettings();
  int checks() const { return checks_; }

 private:
  int checks_ = 0;
};

// A checker with its own notice under `parent` (inside a canvas): an entity
// "WiFiChecker" holding the checker and, hidden until needed, its
// "NoConnectionPanel" with a "Connect" button.
WiFiChecker& BuildWiFiChecker(Entity& parent, int checkFrames = WiFiChecker::kDefaultCheckFrames);

}  // namespace freshstand
