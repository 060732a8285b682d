#pragma once
// The part of a map's HUD that the map manager drives: the cash text it
// writes at start, the interstitial countdown text, the free moving-item
// offer panel and the map-selection panel. The full HUD (UIManager) extends
// this with everything else; maps without it configure a MapHud alone.

#include <string>
#include <string_view>

#include "platform/hud/hud_widgets.hpp"
#include "platform/world/component.hpp"
#include "platform/world/entity.hpp"
#include "platform/world/handle.hpp"

namespace freshstand {

class MapHud : public Component {
 public:
  std::string_view TypeName() const override { return "MapHud"; }

  Handle<HudText> CashText;
  // "5", "4", ... while an interstitial is about to start.
  Handle<HudText> IndicateInterTimerText;
  Handle<Entity> FreeMovingItemPanel;
  Handle<Entity> MapPanel;
  bool isMapTutorial = false;  // set by code: the map panel opens in tutorial mode

  // Wires the map panel's buttons; the full HUD does the work.
  virtual void OpenMapPanelSetting() {}

  void ShowInterTimer(const std::string& text);
  void HideInterTimer();
  void ShowFreeMovingItemPanel();
  void SetCashText(const std::string& text);
};

}  // namespace freshstand
