#pragma once
// The map's full HUD: the map HUD's currency texts, plus the panels the
// player opens in the shop and the buttons on them.
//
//   - The player-upgrade panel (the upgrade room): per track (speed,
//     capacity) a price text, a paid and a rewarded button, a particle burst
//     and a row of level pips. The player-upgrade manager draws its tracks
//     here (DrawTrack).
//   - The staff panel (the HR room) with its hire, speed and capacity tracks,
//     drawn by the worker manager, and the free-hire panel that offers a free
//     hire at the hire character's spot.
//   - The offline reward offered when a map is entered again: a random cash
//     amount, claimed as it is or doubled for a rewarded ad.
//
// Panels open and close behind the "Animate" transition of LogoPanel: the
// HUD (CanvasUI) goes while a panel is up, so the panels live on a canvas of
// their own. Buttons are bound when the HUD starts: each calls its handler,
// and the handlers raise the event-hub events that the managers answer.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/map/map_hud.hpp"
#include "platform/animation/animator.hpp"
#include "platform/hud/hud_sparkles.hpp"
#include "platform/hud/hud_widgets.hpp"
#include "platform/world/handle.hpp"

namespace freshstand {

class UIManager : public MapHud {
 public:
  // The transition covers the screen this long before a panel swaps in or out...
  static constexpr double kPanelSwapSeconds = 0.5;
  // ... and the HUD comes back this long after a panel starts closing.
  static constexpr double kHudBackSeconds = 1.5;
  static constexpr std::string_view kTransitionTrigger = "Animate";
  // The offline reward: a whole amount of cash from 150 to 484.
  static constexpr int kOfflineRewardMin = 150;
  static constexpr int kOfflineRewardMax = 484;

  // The elements of one upgrade track of a panel.
  struct TrackElements {
    Handle<HudText> priceText;
    Handle<HudButton> button;
    Handle<HudButton> buttonRewarded;
    Handle<HudSparkles> particle;
    const std::vector<Handle<Entity>>* pips = nullptr;
  };

  std::string_view TypeName() const override { return "UIManager"; }

  // The map's full HUD, when its map HUD is one.
  static UIManager* Of();

  // --- player upgrades
  Handle<Entity> PlayerUpdatePanel;
  Handle<HudButton> PlayerUpdatePanelCloseButton;
  Handle<HudText> PlayerMovementSpeedPriceText;
  Handle<HudButton> PlayerSpeedButton;
  Handle<HudButton> PlayerSpeedButtonRewarded;
  Handle<HudSparkles> PlayerSpeedButtonParticle;
  std::vector<Handle<Entity>> ColorCurrentTabForPlayerSpeed;
  Handle<HudText> PlayerCapacityPriceText;
  Handle<HudButton> PlayerCapacityButton;
  Handle<HudButton> PlayerCapacityButtonRewarded;
  Handle<HudSparkles> PlayerCapacityButtonParticle;
  std::vector<Handle<Entity>> ColorCurrentTabForPlayerCapacity;

  // --- staff
  Handle<Entity> HRPanel;
  Handle<Entity> HRPanelCloseButton;  // carries the close HudButton
  Handle<Entity> HireEmployeePanel;
  Handle<Entity> WorkerHireMeFreePanel;
  Handle<HudButton> WorkerHireMeFreeButton;
  Handle<Entity> HireMeCharacter;
  Handle<HudText> WorkerMovementSpeedPriceText;
  Handle<HudButton> WorkerSpeedButton;
  Handle<HudButton> WorkerSpeedButtonRewarded;
  Handle<HudSparkles> WorkerSpeedButtonParticle;
  std::vector<Handle<Entity>> ColorCurrentTabForWorkerSpeed;
  Handle<HudText> WorkerCapacityPriceText;
  Handle<HudButton> WorkerCapacityButton;
  Handle<HudButton> WorkerCapacityButtonRewarded;
  Handle<HudSparkles> WorkerCapacityButtonParticle;
  std::vector<Handle<Entity>> ColorCurrentTabForWorkerCapacity;
  Handle<HudText> WorkerHirePriceText;
  Handle<HudButton> WorkerHireButton;
  Handle<HudButton> WorkerHireButtonRewarded;
  Handle<HudSparkles> WorkerHireButtonParticle;
  std::vector<Handle<Entity>> ColorCurrentTabForWorkerHire;

  // --- transitions
  Handle<Animator> LogoPanel;  // fires "Animate": the wipe between HUD and panel
  Handle<Entity> CanvasUI;     // the whole HUD
  Handle<Entity> JoystickPanel;

  // --- offline reward
  Handle<Entity> OfflineRewardPanel;
  Handle<HudText> OfflineRewardText;
  Handle<HudButton> OfflineRewardClaimButton;
  Handle<HudButton> OfflineRewardClaim2XButton;
  int RandomOfflineReward = 0;  // set by code when the panel opens

  // The workforce's hire (the free-hire panel's button); the worker manager sets it.
  std::function<void()> hireWorker;

  void Start() override;

  // --- panels
  void OpenPanel(Entity& WantToOpen);
  void ClosePanel(Entity& WantToClose);
  void OpenPlayerUpdatePanel() override;
  void ClosePlayerUpdatePanel();
  // The HR room: the free-hire panel while the next hire is free and the map has one, else the staff panel.
  void OpenStaffPanel(bool nextHireFree);
  void CloseStaffPanel();
  // The panel opened last and not closed since, or null.
  Entity* openPanel() const { return openPanel_.get(); }

  // --- offline reward
  void OpenOfflineReward() override;
  void ClaimOfflineReward();
  void Claim2XOfflineByRewardedAds();
  void Claim2XOfflineRewad();

  // --- button handlers
  void OnUpgradePlayerCapacity();
  void OnUpgradePlayerCapacityRewarded();
  void OnUpgradePlayerMovement();
  void OnUpgradePlayerMovementRewarded();
  void HireEmployee();
  void OnHireEmployee();
  void OnHireEmployeeRewarded();
  void OnUpdateEmployeeSpeed();
  void OnUpgradeWorkerSpeed() { OnUpdateEmployeeSpeed(); }
  void OnUpdateEmployeeSpeedRewarded();
  void OnUpdateEmployeeCapacity();
  void OnUpgradeWorkerCapacity() { OnUpdateEmployeeCapacity(); }
  void OnUpdateEmployeeCapacityRewarded();
  void MakeTutorialFlowAtHR();
  void MakeTutorialFlowUpgrade();

  // --- drawing the tracks
  TrackElements PlayerSpeedElements() const;
  TrackElements PlayerCapacityElements() const;
  // Price text, button states and lit pips (0 .. litPips - 1); pips are never switched off.
  static void DrawTrack(const TrackElements& track, std::string_view priceText, bool paidEnabled,
                        bool rewardedEnabled, int litPips);
  static void PlayParticle(const TrackElements& track);

 private:
  void Bind(const Handle<HudButton>& button, void (UIManager::*handler)());
  void ShowJoystick(bool shown);
  // Pays the open offline reward `times` over and closes its panel; an opening pays once.
  void GrantOfflineReward(int times);

  Handle<Entity> openPanel_;
  bool offlineRewardOpen_ = false;
};

}  // namespace freshstand
