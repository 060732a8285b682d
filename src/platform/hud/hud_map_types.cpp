/*
 * Tells a TypeRegistry which HUD components and enums exist and which of their members are fields.
 * Two templates build on each other: Element registers a component and binds the shared layout
 * fields, and Panel calls Element and adds the fields of HudPanel. Both hand back the builder, so
 * RegisterHudTypes can chain the remaining fields of a kind onto it. The strings are the names map
 * data uses, so renaming one breaks data written with the old name.
 */
#include "platform/hud/hud_map_types.hpp"

#include <string>

#include "platform/hud/canvas_group.hpp"
#include "platform/hud/hud_element.hpp"
#include "platform/hud/hud_widgets.hpp"
#include "platform/maps/type_registry.hpp"

namespace freshstand {

namespace {

// Every element kind shares the layout fields.
template <class C>
FieldsBuilder<C> Element(TypeRegistry& r, std::string name) {
  FieldsBuilder<C> b = r.Component<C>(std::move(name));
  // These point to members of HudElement, so C must derive from it. The chain's result is dropped
  // and b is returned, which relies on Field working on b itself and not on a copy.
  b.Field("anchorMin", &HudElement::anchorMin)
      .Field("anchorMax", &HudElement::anchorMax)
      .Field("pivot", &HudElement::pivot)
      .Field("anchoredPosition", &HudElement::anchoredPosition)
      .Field("sizeDelta", &HudElement::sizeDelta)
      .Field("blocksPointer", &HudElement::blocksPointer);
  return b;
}

// C must be HudPanel or derive from it. HudButton gets both the layout and the panel fields this
// way, then adds its own.
template <class C>
FieldsBuilder<C> Panel(TypeRegistry& r, std::string name) {
  FieldsBuilder<C> b = Element<C>(r, std::move(name));
  b.Field("colour", &HudPanel::colour)
      .Field("cornerRadius", &HudPanel::cornerRadius)
      .Field("shadow", &HudPanel::shadow)
      .Field("borderWidth", &HudPanel::borderWidth)
      .Field("borderColour", &HudPanel::borderColour);
  return b;
}

}  // namespace

void RegisterHudTypes(TypeRegistry& r) {
  // Names and enumerators are paired by hand, so a new enumerator needs a row here before data can
  // name it.
  r.Enum<CanvasScaleMode>("CanvasScaleMode", {{"ConstantPixelSize", CanvasScaleMode::ConstantPixelSize},
                                              {"MatchWidthOrHeight", CanvasScaleMode::MatchWidthOrHeight},
                                              {"Expand", CanvasScaleMode::Expand},
                                              {"Shrink", CanvasScaleMode::Shrink}});
  r.Enum<TextAlign>("TextAlign", {{"TopLeft", TextAlign::TopLeft},
                                  {"Top", TextAlign::Top},
                                  {"TopRight", TextAlign::TopRight},
                                  {"Left", TextAlign::Left},
                                  {"Center", TextAlign::Center},
                                  {"Right", TextAlign::Right},
                                  {"BottomLeft", TextAlign::BottomLeft},
                                  {"Bottom", TextAlign::Bottom},
                                  {"BottomRight", TextAlign::BottomRight}});
  r.Enum<FillMethod>("FillMethod", {{"None", FillMethod::None},
                                    {"Horizontal", FillMethod::Horizontal},
                                    {"Vertical", FillMethod::Vertical},
                                    {"Radial360", FillMethod::Radial360}});
  // Registered by name with no fields; the concrete kinds bind the layout fields through Element.
  r.Abstract<HudElement>("HudElement");

  Element<Canvas>(r, "Canvas")
      .Field("referenceResolution", &Canvas::referenceResolution)
      .Field("scaleMode", &Canvas::scaleMode)
      .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
      .Field("constantScale", &Canvas::constantScale)
      .Field("sortOrder", &Canvas::sortOrder);
  Panel<HudPanel>(r, "HudPanel");
  Element<HudText>(r, "HudText")
      .Field("text", &HudText::text)
      .Field("fontSize", &HudText::fontSize)
      .Field("colour", &HudText::colour)
      .Field("alignment", &HudText::alignment)
      .Field("outlineWidth", &HudText::outlineWidth)
      .Field("outlineColour", &HudText::outlineColour)
      .Field("dropShadow", &HudText::dropShadow)
      .Field("richText", &HudText::richText)
      .Field("wrap", &HudText::wrap)
      .Field("shrinkToFit", &HudText::shrinkToFit)
      .Field("lineSpacing", &HudText::lineSpacing);
  // fillOrigin is a plain int whose meaning depends on fillMethod: 1 is the right for Horizontal
  // and Radial360 but the top for Vertical.
  Element<HudImage>(r, "HudImage")
      .Field("colour", &HudImage::colour)
      .Field("sprite", &HudImage::sprite)
      .Field("cornerRadius", &HudImage::cornerRadius)
      .Field("fillMethod", &HudImage::fillMethod)
      .Field("fillOrigin", &HudImage::fillOrigin)
      .Field("fillClockwise", &HudImage::fillClockwise);
  Panel<HudButton>(r, "HudButton")
      .Field("interactable", &HudButton::interactable)
      .Field("disabledColour", &HudButton::disabledColour)
      .Field("depth", &HudButton::depth);
  Element<HudSlider>(r, "HudSlider")
      .Field("interactable", &HudSlider::interactable)
      .Field("trackColour", &HudSlider::trackColour)
      .Field("fillColour", &HudSlider::fillColour)
      .Field("handleColour", &HudSlider::handleColour);
  // The constructor anchors the zone from a third of the way down to the bottom; the layout fields
  // let a map change that.
  Element<HudJoystick>(r, "HudJoystick")
      .Field("baseRadius", &HudJoystick::baseRadius)
      .Field("knobRadius", &HudJoystick::knobRadius)
      .Field("baseColour", &HudJoystick::baseColour)
      .Field("knobColour", &HudJoystick::knobColour);
  // HudButton::Click resolves the canvas group and ignores the click when the result is not
  // interactable.
  r.Component<HudCanvasGroup>("HudCanvasGroup")
      .Field("alpha", &HudCanvasGroup::alpha)
      .Field("interactable", &HudCanvasGroup::interactable)
      .Field("blocksRaycasts", &HudCanvasGroup::blocksRaycasts);
  // Not a HudElement, so it has no layout fields. It animates the HudElement on its own entity,
  // and a duration of 0 or less leaves that element at rest.
  r.Component<HudPunch>("HudPunch")
      .Field("duration", &HudPunch::duration)
      .Field("scaleAmount", &HudPunch::scaleAmount)
      .Field("shakeDistance", &HudPunch::shakeDistance)
      .Field("shakeFrequency", &HudPunch::shakeFrequency);
}

}  // namespace freshstand
