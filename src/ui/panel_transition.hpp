#pragma once
// The wipe between the HUD and a panel: when the "Animate" trigger of the
// entity's Animator is set (UIManager::OpenPanel and ClosePanel fire it), the
// cover slides in from the left, holds while the panel swaps behind it, and
// slides out to the right. The cover is a child HUD element (a full-screen
// panel with the logo on it), shown only while the wipe runs and taking
// presses meanwhile. Real time: a slowed game wipes at the same pace.

#include <string_view>

#include "platform/hud/hud_element.hpp"
#include "platform/world/component.hpp"
#include "platform/world/handle.hpp"

namespace freshstand {

class PanelTransition : public Component {
 public:
  // The cover is in place by the panel swap (UIManager::kPanelSwapSeconds)
  // and gone well before the HUD comes back.
  static constexpr double kSlideInSeconds = 0.45;
  static constexpr double kHoldUntilSeconds = 0.65;
  static constexpr double kSlideOutUntilSeconds = 1.05;

  std::string_view TypeName() const override { return "PanelTransition"; }

  Handle<HudElement> cover;

  void Update() override;
  bool running() const { return running_; }
  // How far the cover is across the screen: 0 off to the left, 1 covering, 2 off to the right.
  float progress() const { return progress_; }

 private:
  void Apply();

  double elapsed_ = 0;
  bool running_ = false;
  float progress_ = 0.f;
};

}  // namespace freshstand
