/*
 * Each component looks for a HudButton on its own entity at Start and adds one of its methods as a
 * click listener; without a button nothing is bound, though the method can still be called
 * directly. The panel opener also listens to its panel, so its button animation follows the
 * panel's state event rather than the click.
 */
#include "ui/kit/kit_buttons.hpp"

#include "platform/hud/hud_widgets.hpp"
#include "platform/log/log.hpp"
#include "platform/services/offline_services.hpp"
#include "platform/world/entity.hpp"
#include "player/kit_settings.hpp"
#include "ui/kit/kit_listener.hpp"

namespace freshstand::Quenholt {

namespace {

template <class T>
void OnOwnButton(T& self, void (T::*method)()) {
  // `template` is required because the type of `self` depends on T; without it the `<` would be
  // read as less-than.
  if (HudButton* button = self.entity().template GetComponent<HudButton>()) {
    button->onClick.AddListener(CallWhileAlive(self, method));
  }
}

void Fire(const Handle<Animator>& animator, const std::string& trigger) {
  if (Animator* a = animator.get(); a && !trigger.empty()) a->SetTrigger(trigger);
}

}  // namespace

void PanelOpener::Start() {
  if (!_panel && Settings::ShowWarnings) Log::Error("Panel Opener: panel link is null.");
  _animator = entity().GetComponent<Animator>();
  OnOwnButton(*this, &PanelOpener::TogglePanel);
  if (UIElement* panel = _panel.get()) {
    // Bound once: a panel assigned after Start can be toggled, but its state changes are not
    // heard.
    panel->OnElementStateChanged.AddListener(CallWhileAlive(*this, &PanelOpener::OnPanelStateChanged));
  }
}

void PanelOpener::TogglePanel() {
  UIElement* panel = _panel.get();
  if (!panel) return;
  // The panel's own flag decides, so the opener keeps no copy that could drift when something else
  // opens or closes the panel.
  if (panel->IsShowed) {
    panel->HideElement();
  } else {
    panel->ShowElement();
  }
}

void PanelOpener::OnPanelStateChanged() {
  const UIElement* panel = _panel.get();
  if (!_useButtonAnimations || !panel) return;
  Fire(_animator, panel->IsShowed ? _hidePanelTriggerName : _showPanelTriggerName);
}

void ButtonLink::Start() { OnOwnButton(*this, &ButtonLink::OpenLink); }

void ButtonLink::OpenLink() { OfflineServices::Of(world()).webPages().Open(_url); }

void ButtonAnimations::Start() {
  _animator = entity().GetComponent<Animator>();
  OnOwnButton(*this, &ButtonAnimations::Animate);
}

void ButtonAnimations::Animate() { Fire(_animator, _triggerName); }

}  // namespace freshstand::Quenholt
