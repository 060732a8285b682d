#pragma once
// Small builders for the services' own HUD panels (review prompt, settings,
// no-connection notice): one look for cards, labels and buttons, so the
// panels read as one family.

#include <glm/glm.hpp>
#include <string>

#include "platform/hud/hud_element.hpp"
#include "platform/hud/hud_widgets.hpp"
#include "platform/world/entity.hpp"

namespace freshstand {

namespace panel_style {
inline const Colour kCard = Rgb(0xFFF6E5);  // warm cream, like a shop's menu board
inline const Colour kInk = Rgb(0x3B2A4D);   // dark plum text on the card
inline const Colour kBackdrop = Rgb(0x1A1428, 0.55f);
inline const Colour kGo = Rgb(0x4CC35A);       // green: on, rate, connect
inline const Colour kStop = Rgb(0xE5605B);     // red: off
inline const Colour kNeutral = Rgb(0x9AA3B5);  // grey: later, back
inline constexpr float kTitleSize = 60.f;
inline constexpr float kBodySize = 38.f;
inline constexpr float kButtonTextSize = 40.f;
}  // namespace panel_style

// A full-screen dim layer that swallows presses, so the world under a modal panel stays still.
HudPanel& AddBackdrop(Entity& parent, const std::string& name = "Backdrop");
// A rounded card centred on `position` (reference pixels from the parent's centre).
HudPanel& AddCard(Entity& parent, const std::string& name, glm::vec2 position, glm::vec2 size);
HudText& AddLabel(Entity& parent, const std::string& name, const std::string& text, glm::vec2 position,
                  glm::vec2 size, float fontSize);
// A button with its caption as a child text named "Label".
HudButton& AddButton(Entity& parent, const std::string& name, const std::string& caption, Colour colour,
                     glm::vec2 position, glm::vec2 size);

}  // namespace freshstand
