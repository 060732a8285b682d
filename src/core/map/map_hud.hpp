#pragma once
// The part of a map's HUD that the map manager and the wallet drive: the
// currency texts, redrawn from the stored balances whenever the wallet
// announces a change (OnUpdateCurrencyText, from creation until
// destruction), the cash label's attention punch that price pads play when
// they cannot take a payment, the interstitial countdown text, the free
// moving-item offer panel, the map-selection panels and the quit answer. The full HUD
// (UIManager) extends this with everything else; maps without it configure a
// MapHud alone.

#include <string>
#include <string_view>
#include <vector>

#include "core/helper_records.hpp"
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
  // ---- map selection (map_selection.cpp)
  // Entry i of MapsPanelData is the map with build index i + 1.
  static constexpr double kAnimatedLoadDelay = 5.0;  // the ice-cream map's loading screen plays first
  static constexpr double kNewMapTextSeconds = 1.0;
  static constexpr const char* kNewMapText = "New Map Unlock.\r\nDo You Want To Play this?";
  Handle<Entity> MapPanel;
  Handle<Entity> EnterMapPanel;
  Handle<HudButton> EnterButton;
  Handle<HudImage> MapIconImage;
  Handle<HudText> MapNameText;
  std::vector<Helper::MapPanelData> MapsPanelData;
  bool isMapTutorial = false;  // set by code: the map panel opens in tutorial mode
  Handle<Entity> MapTutorialHand;
  Handle<Entity> AnimatedScreen;
  Handle<HudButton> CloseButtonForMap;
  Handle<HudButton> CloseButtonForMapEnter;
  Handle<HudText> TextNewMapForMapEnter;
  int CurrentMapToGo = 0;  // set by code: the map the enter panel offers
  // The HUD's map button: opens the map panel.
  Handle<HudButton> MapPanelButton;

  // Wires each map's button to UpdateCurrentMap; in tutorial mode only the
  // second map's button is enabled and the hand shows, otherwise that button
  // is enabled once this map's tutorial reached the map step ("MapTutorial").
  void OpenMapPanelSetting();
  // The enter panel for map `index` (typing the new-map text after the tutorial hand).
  void UpdateCurrentMap(int index);
  // The loaded map closes the panels; the ice-cream map loads behind the
  // animated screen after 5 s; any other at once.
  void OnChangeMap(int SceneIndex);
  // The HUD's interstitial button.
  void ShowInterAds();
  // The quit dialogue's "Yes".
  void OnQuitYes();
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

 private:
  void WireMapPanelButtons();
};

}  // namespace freshstand
