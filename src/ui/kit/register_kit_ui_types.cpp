/*
 * Tells the type registry which kit components exist and which of their members can be set by
 * name. Types built on UIElement go through Element, which adds the shared canvas group before
 * their own fields; the others are registered directly. Each string repeats its member's spelling,
 * and the two are tied together only by the pair written here.
 */
#include "ui/kit/register_kit_ui_types.hpp"

#include <string>

#include "platform/maps/type_registry.hpp"
#include "ui/kit/button_buy.hpp"
#include "ui/kit/kit_buttons.hpp"
#include "ui/kit/kit_panels.hpp"
#include "ui/kit/progress_bar.hpp"
#include "ui/kit/resource_counter.hpp"
#include "ui/kit/ui_element.hpp"

namespace freshstand {

namespace {

using namespace Quenholt;

// Every kit element names the canvas group it fades.
template <class C>
FieldsBuilder<C> Element(TypeRegistry& r, std::string name) {
  // The shared field is added first and the builder is returned, so callers can chain their own
  // fields after it. C has to derive from UIElement, since the member pointer belongs to that
  // class.
  FieldsBuilder<C> b = r.Component<C>(std::move(name));
  b.Field("_canvasGroup", &UIElement::_canvasGroup);
  return b;
}

}  // namespace

void RegisterKitUiTypes(TypeRegistry& r) {
  // The base class is registered as a type of its own, with the canvas group as its only field.
  Element<UIElement>(r, "UIElement");
  // _width is left out because Measure overwrites it from the image. _value and _maxValue are
  // starting values, which Start clamps and draws.
  Element<ProgressBar>(r, "ProgressBar")
      .Field("_setImageManually", &ProgressBar::_setImageManually)
      .Field("_image", &ProgressBar::_image)
      .Field("_useText", &ProgressBar::_useText)
      .Field("_text", &ProgressBar::_text)
      .Field("_isHealthBar", &ProgressBar::_isHealthBar)
      .Field("_textFormat", &ProgressBar::_textFormat)
      .Field("_maxValue", &ProgressBar::_maxValue)
      .Field("_value", &ProgressBar::_value);
  // There is no max field, because the length of _items is the max. The order of _items matters
  // too: the unlocked icon goes to the lowest indexes first.
  Element<ProgressBarWithItems>(r, "ProgressBarWithItems")
      .Field("_items", &ProgressBarWithItems::_items)
      .Field("_unlockedItemIcon", &ProgressBarWithItems::_unlockedItemIcon)
      .Field("_lockedItemIcon", &ProgressBarWithItems::_lockedItemIcon)
      .Field("_value", &ProgressBarWithItems::_value);
  // ResourceCounter derives from Component directly and has no canvas group, so it bypasses
  // Element.
  r.Component<ResourceCounter>("ResourceCounter")
      .Field("_text", &ResourceCounter::_text)
      .Field("_image", &ResourceCounter::_image)
      .Field("_icon", &ResourceCounter::_icon)
      .Field("_value", &ResourceCounter::_value);
  r.Component<ButtonBuy>("ButtonBuy")
      .Field("_text", &ButtonBuy::_text)
      .Field("_resourceIcon", &ButtonBuy::_resourceIcon);

  // The on and off members are separate fields for sounds and for vibration, so each of the four
  // needs its own entry.
  Element<SettingsPanel>(r, "SettingsPanel")
      .Field("_close", &SettingsPanel::_close)
      .Field("_sounds", &SettingsPanel::_sounds)
      .Field("_vibration", &SettingsPanel::_vibration)
      .Field("_soundsOn", &SettingsPanel::_soundsOn)
      .Field("_soundsOff", &SettingsPanel::_soundsOff)
      .Field("_vibrationOn", &SettingsPanel::_vibrationOn)
      .Field("_vibrationOff", &SettingsPanel::_vibrationOff);
  Element<ShopPanel>(r, "ShopPanel").Field("_close", &ShopPanel::_close);
  Element<UpgradesPanel>(r, "UpgradesPanel").Field("_close", &UpgradesPanel::_close);
  // The show and hide trigger names are separate strings, so one can change without the other.
  r.Component<PanelOpener>("PanelOpener")
      .Field("_panel", &PanelOpener::_panel)
      .Field("_useButtonAnimations", &PanelOpener::_useButtonAnimations)
      .Field("_showPanelTriggerName", &PanelOpener::_showPanelTriggerName)
      .Field("_hidePanelTriggerName", &PanelOpener::_hidePanelTriggerName);
  r.Component<ButtonLink>("ButtonLink").Field("_url", &ButtonLink::_url);
  r.Component<ButtonAnimations>("ButtonAnimations").Field("_triggerName", &ButtonAnimations::_triggerName);
}

}  // namespace freshstand
