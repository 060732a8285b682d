/*
 * Takes the entity's button in Awake and reaches the price label and icon through handles,
 * skipping either when it is missing; Start logs the missing ones only while the kit's warnings
 * are on.
 */
#include "ui/kit/button_buy.hpp"

#include "platform/log/log.hpp"
#include "platform/world/entity.hpp"
#include "player/kit_settings.hpp"

namespace freshstand::Quenholt {

void ButtonBuy::Awake() { Button = entity().GetComponent<HudButton>(); }

void ButtonBuy::Start() {
  if (!Settings::ShowWarnings) return;
  if (!_text) Log::Error("Button Buy: text mesh pro ugui is null.");
  if (!_resourceIcon) Log::Error("Button Buy: resources icon null.");
}

void ButtonBuy::HideIcon() {
  if (Entity* icon = _resourceIcon.get()) icon->SetActive(false);
}

void ButtonBuy::SetText(const std::string& text) {
  if (HudText* label = _text.get()) label->text = text;
}

}  // namespace freshstand::Quenholt
