#pragma once
// The component kit's screen element: a panel that fades in and out as a
// whole through its canvas group. Showing sets the group's opacity to 1 and
// makes it interactive and input-blocking, then raises OnElementStateChanged,
// then sets IsShowed, then runs the element's own show reaction; hiding does
// the same with opacity 0, not interactive, not blocking. Listeners of the
// state change therefore still see the state before it.

#include <string_view>

#include "platform/hud/canvas_group.hpp"
#include "platform/hud/hud_types.hpp"
#include "platform/world/component.hpp"
#include "platform/world/handle.hpp"

namespace freshstand::Quenholt {

class UIElement : public Component {
 public:
  std::string_view TypeName() const override { return "UIElement"; }

  Handle<HudCanvasGroup> _canvasGroup;
  bool IsShowed = false;
  HudEvent<> OnElementStateChanged;

  void ShowElement();
  void HideElement();

 protected:
  virtual void OnShow() {}
  virtual void OnHide() {}

 private:
  void SetGroup(bool shown);
};

}  // namespace freshstand::Quenholt
