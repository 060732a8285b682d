/*
 * Declares the screen layer's components to the type registry, pairing each configurable member
 * with a name. The calls are independent chains, one for each component, except that UIManager's
 * chain first passes through MapHudFields and ReachAction is registered as an enum. Nothing is
 * created or run here; the function only describes types. State that a component works out while
 * running, such as the wipe's clock or the special orders' tweens, is left out.
 */
#include "ui/register_ui_types.hpp"

#include "core/map/map_hud_fields.hpp"
#include "platform/maps/type_registry.hpp"
#include "ui/guidance/arrow_controller.hpp"
#include "ui/guidance/game_flow_manager.hpp"
#include "ui/guidance/guidance_hud.hpp"
#include "ui/guidance/guidance_reach_trigger.hpp"
#include "ui/guidance/pointer_arrow.hpp"
#include "ui/hud_world_anchor.hpp"
#include "ui/panel_transition.hpp"
#include "ui/special_order_hud.hpp"
#include "ui/ui_manager.hpp"

namespace freshstand {

// The compiler checks that each member exists, not that the string beside it is the right one.
// Members of the same type can be swapped without an error: exchanging TimerText and OrderText,
// both text handles, would put the countdown in the order's label. A new configurable member needs
// its own entry here.
void RegisterUiTypes(TypeRegistry& r) {
  // The filler is called ProgressBarFiller here but ProgressFiller on GameFlowManager below, so
  // the two names cannot stand in for each other.
  r.Component<GuidanceHud>("GuidanceHud")
      .Field("DialogText", &GuidanceHud::DialogText)
      .Field("ProgressBarFiller", &GuidanceHud::ProgressBarFiller)
      .Field("JoystickPanel", &GuidanceHud::JoystickPanel);
  // Steps and TotalProgressSteps are separate fields, so changing one in the configuration does
  // not change the other here.
  r.Component<GameFlowManager>("GameFlowManager")
      .Field("Steps", &GameFlowManager::Steps)
      .Field("Arrow", &GameFlowManager::Arrow)
      .Field("ProgressFiller", &GameFlowManager::ProgressFiller)
      .Field("TotalProgressSteps", &GameFlowManager::TotalProgressSteps)
      .Field("Screen", &GameFlowManager::Screen);
  r.Component<GuidanceReachTrigger>("GuidanceReachTrigger")
      .Field("flagName", &GuidanceReachTrigger::flagName);
  // The members mix several naming styles, and the strings copy them letter for letter, capitals
  // included. Tidying a string alone would part it from the name that configuration uses.
  r.Component<ArrowController>("ArrowController")
      .Field("target3D", &ArrowController::target3D)
      .Field("LookAtArrow", &ArrowController::LookAtArrow)
      .Field("OffSetAtY", &ArrowController::OffSetAtY)
      .Field("a", &ArrowController::a)
      .Field("aInChild", &ArrowController::aInChild)
      .Field("keepOnEdge", &ArrowController::keepOnEdge)
      .Field("edgeMargin", &ArrowController::edgeMargin);
  // The offset in the world and the lift in pixels are two fields, each with its own unit, so a
  // number cannot be moved from one to the other unchanged.
  r.Component<HudWorldAnchor>("HudWorldAnchor")
      .Field("target", &HudWorldAnchor::target)
      .Field("worldOffset", &HudWorldAnchor::worldOffset)
      .Field("liftPixels", &HudWorldAnchor::liftPixels);
  // Only the cover is configurable, since the wipe's timings are compile-time constants. The
  // component also relies on an Animator on its own entity: Update reads the trigger there, and
  // without one the wipe never starts.
  r.Component<PanelTransition>("PanelTransition").Field("cover", &PanelTransition::cover);
  // The builder is kept in a variable because MapHudFields takes it as an argument, which a plain
  // chain of calls could not express.
  auto ui = r.Component<UIManager>("UIManager");
  // MapHudFields comes first, and the chain goes on from what it returns. The upgrade fields then
  // repeat one pattern for player speed, player capacity, worker speed, worker capacity and worker
  // hire: price text, button, rewarded button, particle and tab colour. A further upgrade of this
  // kind would need all five. JoystickPanel is also a field of GuidanceHud, but each component
  // holds its own reference.
  MapHudFields(ui)
      .Field("PlayerUpdatePanel", &UIManager::PlayerUpdatePanel)
      .Field("PlayerUpdatePanelCloseButton", &UIManager::PlayerUpdatePanelCloseButton)
      .Field("PlayerMovementSpeedPriceText", &UIManager::PlayerMovementSpeedPriceText)
      .Field("PlayerSpeedButton", &UIManager::PlayerSpeedButton)
      .Field("PlayerSpeedButtonRewarded", &UIManager::PlayerSpeedButtonRewarded)
      .Field("PlayerSpeedButtonParticle", &UIManager::PlayerSpeedButtonParticle)
      .Field("ColorCurrentTabForPlayerSpeed", &UIManager::ColorCurrentTabForPlayerSpeed)
      .Field("PlayerCapacityPriceText", &UIManager::PlayerCapacityPriceText)
      .Field("PlayerCapacityButton", &UIManager::PlayerCapacityButton)
      .Field("PlayerCapacityButtonRewarded", &UIManager::PlayerCapacityButtonRewarded)
      .Field("PlayerCapacityButtonParticle", &UIManager::PlayerCapacityButtonParticle)
      .Field("ColorCurrentTabForPlayerCapacity", &UIManager::ColorCurrentTabForPlayerCapacity)
      .Field("HRPanel", &UIManager::HRPanel)
      .Field("HRPanelCloseButton", &UIManager::HRPanelCloseButton)
      .Field("HireEmployeePanel", &UIManager::HireEmployeePanel)
      .Field("WorkerHireMeFreePanel", &UIManager::WorkerHireMeFreePanel)
      .Field("WorkerHireMeFreeButton", &UIManager::WorkerHireMeFreeButton)
      .Field("HireMeCharacter", &UIManager::HireMeCharacter)
      .Field("WorkerMovementSpeedPriceText", &UIManager::WorkerMovementSpeedPriceText)
      .Field("WorkerSpeedButton", &UIManager::WorkerSpeedButton)
      .Field("WorkerSpeedButtonRewarded", &UIManager::WorkerSpeedButtonRewarded)
      .Field("WorkerSpeedButtonParticle", &UIManager::WorkerSpeedButtonParticle)
      .Field("ColorCurrentTabForWorkerSpeed", &UIManager::ColorCurrentTabForWorkerSpeed)
      .Field("WorkerCapacityPriceText", &UIManager::WorkerCapacityPriceText)
      .Field("WorkerCapacityButton", &UIManager::WorkerCapacityButton)
      .Field("WorkerCapacityButtonRewarded", &UIManager::WorkerCapacityButtonRewarded)
      .Field("WorkerCapacityButtonParticle", &UIManager::WorkerCapacityButtonParticle)
      .Field("ColorCurrentTabForWorkerCapacity", &UIManager::ColorCurrentTabForWorkerCapacity)
      .Field("WorkerHirePriceText", &UIManager::WorkerHirePriceText)
      .Field("WorkerHireButton", &UIManager::WorkerHireButton)
      .Field("WorkerHireButtonRewarded", &UIManager::WorkerHireButtonRewarded)
      .Field("WorkerHireButtonParticle", &UIManager::WorkerHireButtonParticle)
      .Field("ColorCurrentTabForWorkerHire", &UIManager::ColorCurrentTabForWorkerHire)
      .Field("LogoPanel", &UIManager::LogoPanel)
      .Field("CanvasUI", &UIManager::CanvasUI)
      .Field("JoystickPanel", &UIManager::JoystickPanel)
      .Field("OfflineRewardPanel", &UIManager::OfflineRewardPanel)
      .Field("OfflineRewardText", &UIManager::OfflineRewardText)
      .Field("OfflineRewardClaimButton", &UIManager::OfflineRewardClaimButton)
      .Field("OfflineRewardClaim2XButton", &UIManager::OfflineRewardClaim2XButton);

  // The delivery boy's fields come first, then the couple's under the same names with "Couple"
  // added. ColorfulGet and ColorlessGet appear once because both "Get" buttons share them. The
  // spelling "SpeicalOrderPanel" is the same in the member and the string, so correcting only one
  // side would leave them different. SpecialOrderHud checks its widget references before use, so a
  // set without widgets simply shows nothing.
  r.Component<SpecialOrderHud>("SpecialOrderHud")
      .Field("SpeicalOrderPanel", &SpecialOrderHud::SpeicalOrderPanel)
      .Field("TimerText", &SpecialOrderHud::TimerText)
      .Field("OrderText", &SpecialOrderHud::OrderText)
      .Field("CashInOrderText", &SpecialOrderHud::CashInOrderText)
      .Field("ProgressBar", &SpecialOrderHud::ProgressBar)
      .Field("GetButton", &SpecialOrderHud::GetButton)
      .Field("MainSpecialButton", &SpecialOrderHud::MainSpecialButton)
      .Field("MainTimerText", &SpecialOrderHud::MainTimerText)
      .Field("ColorfulGet", &SpecialOrderHud::ColorfulGet)
      .Field("ColorlessGet", &SpecialOrderHud::ColorlessGet)
      .Field("SpeicalOrderPanelCouple", &SpecialOrderHud::SpeicalOrderPanelCouple)
      .Field("TimerTextCouple", &SpecialOrderHud::TimerTextCouple)
      .Field("OrderTextCouple", &SpecialOrderHud::OrderTextCouple)
      .Field("CashInOrderTextCouple", &SpecialOrderHud::CashInOrderTextCouple)
      .Field("ProgressBarCouple", &SpecialOrderHud::ProgressBarCouple)
      .Field("GetButtonCouple", &SpecialOrderHud::GetButtonCouple)
      .Field("MainSpecialButtonCouple", &SpecialOrderHud::MainSpecialButtonCouple)
      .Field("MainTimerTextCouple", &SpecialOrderHud::MainTimerTextCouple);

  using Quenholt::PointerArrow;
  using Quenholt::ReachAction;
  // Ties the words "Disable" and "Destroy" to the enum's values, so configuration can use words
  // and does not depend on the order of the enumerators.
  r.Enum<ReachAction>("ReachAction", {{"Disable", ReachAction::Disable}, {"Destroy", ReachAction::Destroy}});
  // The two flags, _setTargetFromInspector and _setPlayerManually, are registered beside the
  // references Target and _player, as separate fields: filling in a reference does not set its
  // flag.
  r.Component<PointerArrow>("PointerArrow")
      .Field("_setTargetFromInspector", &PointerArrow::_setTargetFromInspector)
      .Field("Target", &PointerArrow::Target)
      .Field("_setPlayerManually", &PointerArrow::_setPlayerManually)
      .Field("_player", &PointerArrow::_player)
      .Field("_distanceToPlayer", &PointerArrow::_distanceToPlayer)
      .Field("_reachDistance", &PointerArrow::_reachDistance)
      .Field("_positionOffset", &PointerArrow::_positionOffset)
      .Field("_eulerAnglesOffset", &PointerArrow::_eulerAnglesOffset)
      .Field("_reachAction", &PointerArrow::_reachAction);
}

}  // namespace freshstand
