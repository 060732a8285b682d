/*
 * Connects the on-screen boost buttons and offer panels to PlayerIAP, which does the actual work.
 * Awake adds the listeners and, far enough into the tutorial, shows one randomly chosen reward
 * button. Clicking it hides it, stores its purpose in PlayerIAP and then asks for the ad, and that
 * order matters because the purpose has to be in place first.
 */
#include "unlocks/boost_hud.hpp"

#include "core/global_data.hpp"
#include "platform/world/world.hpp"
#include "unlocks/player_iap.hpp"

namespace freshstand {

namespace {

// Sizes the purpose table and limits the loops, the random draw and the index check, so it must
// agree with the cases in RewardButton.
constexpr int kRewardButtons = 3;

// The boost purpose of each on-screen button, in button order.
constexpr Helper::AdsTypes kButtonPurpose[kRewardButtons] = {
    Helper::AdsTypes::IAPRider, Helper::AdsTypes::IAPMovingObject, Helper::AdsTypes::IAPPlayerCapacity};

}  // namespace

void BoostHud::Awake() {
  const Handle<BoostHud> self(this);
  const auto askForAd = [self] {
    if (BoostHud* boostHud = self.get()) {
      if (PlayerIAP* boosts = boostHud->playerIAP.get()) boosts->ShowRewardedAds();
    }
  };
  // The watch buttons set no purpose; they ask with whatever PlayerIAP.types holds.
  for (const Handle<HudButton>& watch : WatchButtons) {
    if (HudButton* button = watch.get()) button->onClick.AddListener(askForAd);
  }
  for (int index = 0; index < kRewardButtons; ++index) {
    if (HudButton* button = RewardButton(index)) {
      button->onClick.AddListener([self, index, askForAd] {
        // Runs before askForAd so that PlayerIAP already has this button's purpose when the ad is
        // requested.
        if (BoostHud* boostHud = self.get()) boostHud->OnClickRewardButton(index);
        askForAd();
      });
    }
  }
  if (HudButton* claim = FreeMovingItemButton.get()) {
    claim->onClick.AddListener([self] {
      BoostHud* boostHud = self.get();
      PlayerIAP* boosts = boostHud ? boostHud->playerIAP.get() : nullptr;
      if (boosts) boosts->ActiveMovingItem();
    });
  }
  if (HudButton* close = FreeMovingItemCloseButton.get()) {
    close->onClick.AddListener([self] {
      BoostHud* boostHud = self.get();
      if (Entity* panel = boostHud ? boostHud->FreeMovingItemPanel.get() : nullptr) panel->SetActive(false);
    });
  }
  // The comparison is strict: at exactly kButtonsAfterStep no button is switched on.
  if (GlobalData::GetCurrentStepNumber(GlobalData::MapName()) > kButtonsAfterStep) ActivateTheRewardButton();
}

HudButton* BoostHud::RewardButton(int index) const {
  // The order must match kButtonPurpose: index 1 is both this wheelie button and IAPMovingObject.
  // Swapping one side alone would give the player another boost than the button shows.
  switch (index) {
    case 0: return PlayerSpeedIAPRider.get();
    case 1: return PlayerSpeedIAPWheelie.get();
    case 2: return PlayerCapacity.get();
    default: return nullptr;
  }
}

Entity* BoostHud::OfferPanel(Helper::AdsTypes type) const {
  switch (type) {
    case Helper::AdsTypes::Money: return IAPMoneyPanel.get();
    case Helper::AdsTypes::IAPRider: return IAPRiderPanel.get();
    case Helper::AdsTypes::IAPMovingObject: return IAPMovingItemPanel.get();
    case Helper::AdsTypes::IAPPlayerCapacity: return GlovesItemPanel.get();
    // Purposes without a panel give null, so callers must test for it.
    default: return nullptr;
  }
}

void BoostHud::HideOfferPanels() {
  for (Entity* panel :
       {IAPMoneyPanel.get(), IAPRiderPanel.get(), IAPMovingItemPanel.get(), GlovesItemPanel.get()}) {
    if (panel) panel->SetActive(false);
  }
}

void BoostHud::ActivateTheRewardButton() {
  // Draws 0, 1 or 2. The loop then writes every button, which also switches off one left on from
  // an earlier draw.
  const int chosen = world().random().Range(0, kRewardButtons);
  for (int index = 0; index < kRewardButtons; ++index) {
    ActiveRandomRewardedButtonOnScreen(RewardButton(index), index == chosen);
  }
}

void BoostHud::OnClickRewardButton(int Type) {
  // Guards the table lookup below against an index outside 0 to 2.
  if (Type < 0 || Type >= kRewardButtons) return;
  // The button is hidden on the click itself, before any ad has been watched.
  ActiveRandomRewardedButtonOnScreen(RewardButton(Type), false);
  if (PlayerIAP* boosts = playerIAP.get()) boosts->types = kButtonPurpose[Type];
}

void BoostHud::ActiveRandomRewardedButtonOnScreen(HudButton* Button, bool status) {
  if (Button) Button->entity().SetActive(status);
}

}  // namespace freshstand
