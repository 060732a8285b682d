/*
 * Runs the map's full HUD: panels that swap in behind a transition, an offline cash reward, and
 * clicks passed on to the rest of the game. Start binds the buttons; the upgrade handlers only
 * raise GlobalEvents calls, so prices and levels are not decided here, and DrawTrack shows just
 * what it is given. Panels change through delayed calls, and openPanel_, set at once and not at
 * the swap, tells a late call whether the HUD may return. offlineRewardOpen_ guards the money:
 * opening the offer arms it, and the first payout, plain or doubled, spends it.
 */
#include "ui/ui_manager.hpp"

#include "core/ads_manager.hpp"
#include "core/global_data.hpp"
#include "core/global_events.hpp"
#include "core/map/instance_manager.hpp"
#include "core/sound/sound_manager.hpp"
#include "platform/log/log.hpp"
#include "platform/tween/tween_engine.hpp"
#include "platform/world/world.hpp"
#include "ui/guidance/game_flow_manager.hpp"
#include "ui/station_feedback.hpp"

namespace freshstand {

namespace {

using Helper::CurrencyTypes;

void SetInteractable(const Handle<HudButton>& button, bool on) {
  if (HudButton* b = button.get()) b->interactable = on;
}

}  // namespace

// Gives null when there is no registry, or when the registered HUD is not a UIManager, which the
// cast checks at run time. Callers must test the result.
UIManager* UIManager::Of() {
  InstanceManager* registry = InstanceManager::instance.get();
  return registry ? dynamic_cast<UIManager*>(registry->uIManager.get()) : nullptr;
}

void UIManager::Start() {
  Bind(PlayerSpeedButton, &UIManager::OnUpgradePlayerMovement);
  Bind(PlayerSpeedButtonRewarded, &UIManager::OnUpgradePlayerMovementRewarded);
  Bind(PlayerCapacityButton, &UIManager::OnUpgradePlayerCapacity);
  Bind(PlayerCapacityButtonRewarded, &UIManager::OnUpgradePlayerCapacityRewarded);
  Bind(PlayerUpdatePanelCloseButton, &UIManager::ClosePlayerUpdatePanel);
  Bind(WorkerHireButton, &UIManager::OnHireEmployee);
  Bind(WorkerHireButtonRewarded, &UIManager::OnHireEmployeeRewarded);
  Bind(WorkerSpeedButton, &UIManager::OnUpgradeWorkerSpeed);
  Bind(WorkerSpeedButtonRewarded, &UIManager::OnUpdateEmployeeSpeedRewarded);
  Bind(WorkerCapacityButton, &UIManager::OnUpgradeWorkerCapacity);
  Bind(WorkerCapacityButtonRewarded, &UIManager::OnUpdateEmployeeCapacityRewarded);
  // The free-hire button leads to HireEmployee, which runs hireWorker directly; WorkerHireButton
  // goes through OnHireEmployee and an event instead.
  Bind(WorkerHireMeFreeButton, &UIManager::HireEmployee);
  if (Entity* close = HRPanelCloseButton.get()) {
    if (HudButton* button = close->GetComponent<HudButton>()) Bind(button, &UIManager::CloseStaffPanel);
  }
  Bind(OfflineRewardClaimButton, &UIManager::ClaimOfflineReward);
  Bind(OfflineRewardClaim2XButton, &UIManager::Claim2XOfflineByRewardedAds);
}

void UIManager::Bind(const Handle<HudButton>& button, void (UIManager::*handler)()) {
  // A button that is not set is skipped, so a map may leave some out.
  HudButton* b = button.get();
  if (!b) return;
  // The listener holds a handle and not a plain `this`, because the button may outlive the HUD; a
  // click after that does nothing. The click sound plays before the handler, whatever the handler
  // then decides.
  b->onClick.AddListener([self = Handle<UIManager>(this), handler] {
    if (UIManager* ui = self.get()) {
      SoundManager::Instance(ui->world()).PlayOnce("ButtonClick");
      (ui->*handler)();
    }
  });
}

// ---------------------------------------------------------------- transitions

void UIManager::OpenPanel(Entity& WantToOpen) {
  if (Animator* logo = LogoPanel.get()) logo->SetTrigger(kTransitionTrigger);
  // Recorded now, half a second before the panel shows, so that a HUD return still pending from an
  // earlier close sees that a panel is on its way.
  openPanel_ = &WantToOpen;
  const Handle<Entity> panel = &WantToOpen;
  const Handle<Entity> hud = CanvasUI;
  world().tweens().DelayedCall(
      kPanelSwapSeconds,
      [panel, hud] {
        // Both swaps happen in one call while the transition covers the screen. The handles are
        // taken by value, since the references may be gone by then.
        SetShown(hud, false);
        SetShown(panel, true);
      },
      true, Handle<Object>(this));
}

void UIManager::ClosePanel(Entity& WantToClose) {
  if (Animator* logo = LogoPanel.get()) logo->SetTrigger(kTransitionTrigger);
  // Cleared only if this panel is the current one; closing an older panel must not wipe the record
  // of a newer one, or the HUD would come back over it.
  if (openPanel_.get() == &WantToClose) openPanel_.reset();
  const Handle<Entity> panel = &WantToClose;
  world().tweens().DelayedCall(
      kPanelSwapSeconds, [panel] { SetShown(panel, false); }, true, Handle<Object>(this));
  // Example: a panel closes at 0 s and opens again at 0.2 s. It hides at 0.5, shows at 0.7, and at
  // 1.5 this call finds openPanel_ set and leaves the HUD away.
  world().tweens().DelayedCall(
      kHudBackSeconds,
      [self = Handle<UIManager>(this)] {
        UIManager* ui = self.get();
        // Another panel opened meanwhile keeps the HUD away.
        if (!ui || ui->openPanel_) return;
        SetShown(ui->CanvasUI, true);
        // The joystick needs its own call, as the methods that open the player and staff panels
        // hide it separately from CanvasUI.
        ui->ShowJoystick(true);
      },
      true, Handle<Object>(this));
}

void UIManager::ShowJoystick(bool shown) { SetShown(JoystickPanel, shown); }

void UIManager::OpenPlayerUpdatePanel() {
  // The joystick goes at once, while the rest of the HUD waits for the swap.
  ShowJoystick(false);
  if (Entity* panel = PlayerUpdatePanel.get()) OpenPanel(*panel);
  MakeTutorialFlowUpgrade();
}

void UIManager::ClosePlayerUpdatePanel() {
  if (Entity* panel = PlayerUpdatePanel.get()) ClosePanel(*panel);
}

void UIManager::OpenStaffPanel(bool nextHireFree) {
  ShowJoystick(false);
  Entity* panel = nextHireFree && WorkerHireMeFreePanel ? WorkerHireMeFreePanel.get() : HRPanel.get();
  if (panel) OpenPanel(*panel);
  MakeTutorialFlowAtHR();
}

void UIManager::CloseStaffPanel() {
  // Closes HRPanel only; the free-hire panel is closed from HireEmployee.
  if (Entity* panel = HRPanel.get()) ClosePanel(*panel);
}

// ---------------------------------------------------------------- offline reward

void UIManager::OpenOfflineReward() {
  // The upper bound of Range is exclusive, so the + 1 lets 484 itself be drawn.
  RandomOfflineReward = world().random().Range(kOfflineRewardMin, kOfflineRewardMax + 1);
  if (HudText* text = OfflineRewardText.get()) text->text = std::to_string(RandomOfflineReward);
  offlineRewardOpen_ = true;
  SetShown(OfflineRewardPanel, true);
}

void UIManager::ClaimOfflineReward() { GrantOfflineReward(1); }

void UIManager::Claim2XOfflineByRewardedAds() {
  AdsManager* ads = AdsManager::instance.get();
  // Without an open offer no ad is shown, as GrantOfflineReward would pay nothing for it.
  if (!ads || !offlineRewardOpen_) return;
  // The callback and the ad type are set before the ad is shown. Nothing is paid here: the money
  // comes when the callback runs.
  ads->SetRewardOwner(Helper::AdsTypes::OfflineReward2X, *this, [this] { Claim2XOfflineRewad(); });
  ads->Type = Helper::AdsTypes::OfflineReward2X;
  ads->ShowRewardedAd();
}

void UIManager::Claim2XOfflineRewad() { GrantOfflineReward(2); }

void UIManager::GrantOfflineReward(int times) {
  // A reward arriving after the plain claim (an ad that ended late) finds the opening paid.
  if (!offlineRewardOpen_) return;
  // Spent before the coins are sent, so a second claim raised while the event is handled pays
  // nothing. A draw of 200 gives 200 for the plain claim or 400 for the doubled one.
  offlineRewardOpen_ = false;
  GlobalEvents::InvokeCoinsAddition(CurrencyTypes::Cash, RandomOfflineReward * times,
                                    CreditLedger::Source::OfflineReward);
  SoundManager::Instance(world()).PlayOnce("CashCollect");
  SetShown(OfflineRewardPanel, false);
}

// ---------------------------------------------------------------- button handlers

void UIManager::OnUpgradePlayerCapacity() { GlobalEvents::InvokePlayerCapacity(); }
void UIManager::OnUpgradePlayerCapacityRewarded() { GlobalEvents::InvokePlayerCapacityRewarded(); }
void UIManager::OnUpgradePlayerMovement() { GlobalEvents::InvokePlayerSpeed(); }
void UIManager::OnUpgradePlayerMovementRewarded() { GlobalEvents::InvokePlayerSpeedRewarded(); }

void UIManager::HireEmployee() {
  // Decided before hireWorker runs, since the callback may change openPanel_. The first test
  // matters when the map has no free-hire panel: with no panel open either, two nulls would
  // compare equal and ClosePanel would get a null reference.
  const bool fromFreePanel = WorkerHireMeFreePanel && openPanel_.get() == WorkerHireMeFreePanel.get();
  if (hireWorker) hireWorker();
  // The hire closes the free-hire panel itself; the HUD comes back behind the transition.
  if (fromFreePanel) ClosePanel(*WorkerHireMeFreePanel.get());
}

void UIManager::OnHireEmployee() {
  Log::Info("Hire Employee");
  GlobalEvents::InvokeEmployeeHire();
}

void UIManager::OnHireEmployeeRewarded() { GlobalEvents::InvokeEmployeeHireRewarded(); }
void UIManager::OnUpdateEmployeeSpeed() { GlobalEvents::InvokeUpdateEmployeeSpeed(); }
void UIManager::OnUpdateEmployeeSpeedRewarded() { GlobalEvents::InvokeUpdateEmployeeSpeedRewarded(); }
void UIManager::OnUpdateEmployeeCapacity() { GlobalEvents::InvokeUpdateEmployeeCapacity(); }
void UIManager::OnUpdateEmployeeCapacityRewarded() { GlobalEvents::InvokeUpdateEmployeeCapacityRewarded(); }

void UIManager::MakeTutorialFlowAtHR() {
  if (GlobalData::HRTutorial() != 0) return;
  // The flag is stored before the tutorial moves, so this advances it once and later openings of
  // the room return above. It is spent even if no GameFlowManager exists.
  GlobalData::SetHRTutorial(1);
  if (GameFlowManager* flow = GameFlowManager::Instance.get()) flow->MakeGameFlow();
}

void UIManager::MakeTutorialFlowUpgrade() {
  if (GlobalData::PlayerUpgradTutorial() != 0) return;
  GlobalData::SetPlayerUpgradTutorial(1);
  if (GameFlowManager* flow = GameFlowManager::Instance.get()) flow->MakeGameFlow();
}

// ---------------------------------------------------------------- tracks

UIManager::TrackElements UIManager::PlayerSpeedElements() const {
  // The pips are passed as a pointer to this HUD's own vector, so the result must not be kept
  // longer than the HUD.
  return {PlayerMovementSpeedPriceText, PlayerSpeedButton, PlayerSpeedButtonRewarded,
          PlayerSpeedButtonParticle, &ColorCurrentTabForPlayerSpeed};
}

UIManager::TrackElements UIManager::PlayerCapacityElements() const {
  return {PlayerCapacityPriceText, PlayerCapacityButton, PlayerCapacityButtonRewarded,
          PlayerCapacityButtonParticle, &ColorCurrentTabForPlayerCapacity};
}

void UIManager::DrawTrack(const TrackElements& track, std::string_view priceText, bool paidEnabled,
                          bool rewardedEnabled, int litPips) {
  if (HudText* text = track.priceText.get()) text->text = std::string(priceText);
  SetInteractable(track.button, paidEnabled);
  SetInteractable(track.buttonRewarded, rewardedEnabled);
  if (!track.pips) return;
  // Stops at the shorter of the two counts: with 5 pips, a litPips of 3 lights the first three, 7
  // lights all five, and 0 or less lights none.
  for (int i = 0; i < litPips && static_cast<std::size_t>(i) < track.pips->size(); ++i) {
    SetShown((*track.pips)[static_cast<std::size_t>(i)], true);
  }
}

void UIManager::PlayParticle(const TrackElements& track) {
  if (HudSparkles* particle = track.particle.get()) particle->Play();
}

}  // namespace freshstand
