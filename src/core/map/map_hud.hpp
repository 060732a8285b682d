#pragma once
// The part of a map's HUD that the map manager and the wallet drive: the
// currency texts, redrawn from the stored balances whenever the wallet
// announces a change (OnUpdateCurrencyText, from creation until
// destruction), the cash label's attention punch that price pads play when
// they cannot take a payment, the interstitial countdown text, the free
// moving-item offer panel and the map-selection panel. The full HUD
// (UIManager) extends this with everything else; maps without it configure a
// MapHud alone.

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
  Handle<HudText> DiamondText;
  Handle<HudText> CoinsText;
  // "5", "4", ... while an interstitial is about to start.
  Handle<HudText> IndicateInterTimerText;
  Handle<Entity> FreeMovingItemPanel;
  Handle<Entity> MapPanel;
  bool isMapTutorial = false;  // set by code: the map panel opens in tutorial mode

  // Wires the map panel's buttons; the full HUD does the work.
  virtual void OpenMapPanelSetting() {}
  // The offline reward panel, opened when a map is entered again; the full HUD shows it.
  virtual void OpenOfflineReward() {}
  // The upgrade room's panel: the full HUD hides the joystick panel and shows PlayerUpdatePanel.
  virtual void OpenPlayerUpdatePanel() {}

  void Awake() override;
  void OnDestroy() override;

  // Writes the three balances in the money format ("$999", "$1.00K").
  void LoadCurrencyTexts();
  // Restarts the attention punch (a HudPunch) on the cash text's parent.
  void PlayCashAttention();

  void ShowInterTimer(const std::string& text);
  void HideInterTimer();
  void ShowFreeMovingItemPanel();
  void SetCashText(const std::string& text);
};

}  // namespace freshstand
