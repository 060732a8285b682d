#pragma once
// The HUD's side of the rewarded boosts: the offer panels the boost pads open
// (cash, rider, moving item, gloves), the free moving-item offer the map
// manager shows once after step 25, and the three on-screen rewarded-boost
// buttons, one of which is shown after step 22. Each watch button and
// on-screen button asks the boosts (PlayerIAP) for the rewarded ad; the free
// offer's button starts the moving-item boost without an ad.

#include <string_view>
#include <vector>

#include "core/helper_enums.hpp"
#include "platform/hud/hud_widgets.hpp"
#include "platform/world/component.hpp"
#include "platform/world/entity.hpp"
#include "platform/world/handle.hpp"

namespace freshstand {

class PlayerIAP;

class BoostHud : public Component {
 public:
  static constexpr int kButtonsAfterStep = 22;

  std::string_view TypeName() const override { return "BoostHud"; }

  Handle<PlayerIAP> playerIAP;
  Handle<Entity> IAPMoneyPanel;
  Handle<Entity> IAPRiderPanel;
  Handle<Entity> IAPMovingItemPanel;
  Handle<Entity> GlovesItemPanel;
  Handle<Entity> FreeMovingItemPanel;  // also the map manager's (MapHud), which shows it
  Handle<HudButton> FreeMovingItemButton;
  Handle<HudButton> FreeMovingItemCloseButton;
  std::vector<Handle<HudButton>> WatchButtons;  // the offer panels' "watch" buttons
  Handle<HudButton> PlayerSpeedIAPRider;
  Handle<HudButton> PlayerSpeedIAPWheelie;
  Handle<HudButton> PlayerCapacity;

  // Wires the buttons; after step 22 shows one of the on-screen buttons.
  void Awake() override;

  // The offer panel of a pad purpose; nullptr for the others.
  Entity* OfferPanel(Helper::AdsTypes type) const;
  void HideOfferPanels();

  // Shows one of the three on-screen buttons at random, hides the other two.
  void ActivateTheRewardButton();
  // Hides the pressed button and sets the boosts' purpose: 0 rider, 1 moving item, 2 gloves.
  void OnClickRewardButton(int Type);
  void ActiveRandomRewardedButtonOnScreen(HudButton* Button, bool status);

 private:
  HudButton* RewardButton(int index) const;
};

}  // namespace freshstand
