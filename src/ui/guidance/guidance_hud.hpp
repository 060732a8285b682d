#pragma once
// The screen elements the tutorial talks to: the dialog line, the joystick
// panel and the tutorial progress bar. The elements are HUD entities of the
// map; this component holds them and animates the bar.
//
// The bar (the filler's parent) appears when the progress changes, its fill
// glides to the new value, and it hides again a few seconds later.

#include <string>
#include <string_view>

#include "core/instance_slot.hpp"
#include "platform/hud/hud_widgets.hpp"
#include "platform/tween/tween.hpp"
#include "platform/world/component.hpp"
#include "platform/world/handle.hpp"

namespace freshstand {

class GuidanceHud : public Component {
 public:
  // The fill glides to a new value over this long, then the bar stays up a while.
  static constexpr double kProgressFillSeconds = 1.0;
  static constexpr double kProgressHideDelaySeconds = 5.0;

  // The map's guidance screen: the last one created; one of an unloaded map counts as none.
  inline static InstanceSlot<GuidanceHud> instance;

  std::string_view TypeName() const override { return "GuidanceHud"; }

  Handle<HudText> DialogText;          // the tutorial's message line
  Handle<HudImage> ProgressBarFiller;  // fill of the progress bar; its parent is the bar
  Handle<Entity> JoystickPanel;        // holds the joystick zone

  void Awake() override;
  // Shows the stored progress once when the map starts.
  void Start() override;

  void SetDialogText(std::string_view text);
  const std::string& dialogText() const;
  void ShowJoystickPanel(bool shown);
  bool joystickPanelShown() const;
  // Shows the bar and glides its fill to `point` (0..1); hides the bar later.
  void UpdateProgress(float point);
  // Shows or hides the bar.
  void ActiveProgress(bool status);
  bool progressShown() const;

 private:
  Tween fill_;
  Tween hide_;
};

}  // namespace freshstand
