#pragma once
// The component kit's buy button: a button with a price text and the icon of
// the resource it costs. The buyable, unlockable and upgradable items listen
// to its `Button` and write their price or state on it.

#include <string>
#include <string_view>

#include "platform/hud/hud_widgets.hpp"
#include "platform/world/component.hpp"
#include "platform/world/handle.hpp"

namespace freshstand::Quenholt {

class ButtonBuy : public Component {
 public:
  std::string_view TypeName() const override { return "ButtonBuy"; }

  Handle<HudText> _text;
  Handle<Entity> _resourceIcon;
  Handle<HudButton> Button;  // the button on its own entity, taken when it is created

  void Awake() override;
  void Start() override;
  void HideIcon();
  void SetText(const std::string& text);
};

}  // namespace freshstand::Quenholt
