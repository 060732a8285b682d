/*
 * Builds the common pieces of the service panels: backdrop, card, label and button. Each helper
 * creates a child entity of the given parent, applies the shared style and returns the new
 * component, so a caller can still change it, as the ad panel does with the backdrop's colour.
 * Apart from the backdrop, which stretches over its parent, pieces are placed by an offset from
 * the parent's centre.
 */
#include "platform/services/panel_widgets.hpp"

#include "platform/world/world.hpp"

namespace freshstand {

namespace {
constexpr glm::vec2 kCentre{0.5f, 0.5f};
constexpr float kCardCorner = 36.f;
constexpr float kButtonCorner = 28.f;
}  // namespace

HudPanel& AddBackdrop(Entity& parent, const std::string& name) {
  auto& backdrop = parent.world().CreateEntity(name, &parent).AddComponent<HudPanel>();
  backdrop.Stretch();
  backdrop.colour = panel_style::kBackdrop;
  backdrop.cornerRadius = 0.f;
  backdrop.shadow = false;
  // The backdrop takes the pointer as well as the view, so that clicks beside the card do not
  // reach what lies behind the panel.
  backdrop.blocksPointer = true;
  return backdrop;
}

HudPanel& AddCard(Entity& parent, const std::string& name, glm::vec2 position, glm::vec2 size) {
  auto& card = parent.world().CreateEntity(name, &parent).AddComponent<HudPanel>();
  card.Place(kCentre, position, size);
  card.colour = panel_style::kCard;
  card.cornerRadius = kCardCorner;
  card.blocksPointer = true;
  return card;
}

HudText& AddLabel(Entity& parent, const std::string& name, const std::string& text, glm::vec2 position,
                  glm::vec2 size, float fontSize) {
  auto& label = parent.world().CreateEntity(name, &parent).AddComponent<HudText>();
  label.Place(kCentre, position, size);
  label.text = text;
  label.fontSize = fontSize;
  label.colour = panel_style::kInk;
  label.wrap = true;
  label.shrinkToFit = true;
  return label;
}

HudButton& AddButton(Entity& parent, const std::string& name, const std::string& caption, Colour colour,
                     glm::vec2 position, glm::vec2 size) {
  Entity& entity = parent.world().CreateEntity(name, &parent);
  auto& button = entity.AddComponent<HudButton>();
  button.Place(kCentre, position, size);
  button.colour = colour;
  button.cornerRadius = kButtonCorner;
  // The caption is a child stretched over the button, so it follows the button's size and needs no
  // position of its own.
  auto& label = entity.world().CreateEntity("Label", &entity).AddComponent<HudText>();
  label.Stretch();
  label.text = caption;
  label.fontSize = panel_style::kButtonTextSize;
  label.outlineWidth = 3.f;
  label.dropShadow = true;
  return button;
}

}  // namespace freshstand
