#include "core/map/map_hud.hpp"

namespace freshstand {

void MapHud::ShowInterTimer(const std::string& text) {
  HudText* timer = IndicateInterTimerText.get();
  if (!timer) return;
  timer->text = text;
  timer->entity().SetActive(true);
}

void MapHud::HideInterTimer() {
  if (HudText* timer = IndicateInterTimerText.get()) timer->entity().SetActive(false);
}

void MapHud::ShowFreeMovingItemPanel() {
  if (Entity* panel = FreeMovingItemPanel.get()) panel->SetActive(true);
}

void MapHud::SetCashText(const std::string& text) {
  if (HudText* cash = CashText.get()) cash->text = text;
}

}  // namespace freshstand
