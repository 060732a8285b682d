#pragma once
// Map registration of the HUD: Canvas, HudPanel, HudText, HudImage,
// HudButton, HudSlider, HudJoystick and HudPunch with their configurable
// fields under the names the classes use, and the enums CanvasScaleMode,
// TextAlign and FillMethod. Values set by code at run time (fill amounts,
// slider values, click listeners) are not map fields.

namespace freshstand {

class TypeRegistry;

void RegisterHudTypes(TypeRegistry& registry);

}  // namespace freshstand
