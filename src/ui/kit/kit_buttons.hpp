#pragma once
// The component kit's buttons, each driven by the HudButton on its own
// entity:
//   PanelOpener       opens its panel when hidden and closes it when shown;
//                     with button animations on, fires the animator trigger
//                     of the change under way (an empty name fires nothing)
//   ButtonLink        opens a web page
//   ButtonAnimations  fires an animator trigger

#include <string>
#include <string_view>

#include "platform/animation/animator.hpp"
#include "platform/world/component.hpp"
#include "platform/world/handle.hpp"
#include "ui/kit/ui_element.hpp"

namespace freshstand::Quenholt {

class PanelOpener : public Component {
 public:
  std::string_view TypeName() const override { return "PanelOpener"; }

  Handle<UIElement> _panel;
  bool _useButtonAnimations = false;
  std::string _showPanelTriggerName;
  std::string _hidePanelTriggerName;
  Handle<Animator> _animator;  // its own, taken when it starts

  void Start() override;
  void TogglePanel();

 private:
  // Runs before the panel's IsShowed changes: shown means a hide is under way.
  void OnPanelStateChanged();
};

class ButtonLink : public Component {
 public:
  std::string_view TypeName() const override { return "ButtonLink"; }
  std::string _url;
  void Start() override;
  void OpenLink();
};

class ButtonAnimations : public Component {
 public:
  std::string_view TypeName() const override { return "ButtonAnimations"; }
  std::string _triggerName;
  Handle<Animator> _animator;  // its own, taken when it starts
  void Start() override;
  void Animate();
};

}  // namespace freshstand::Quenholt
