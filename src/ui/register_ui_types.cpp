#include "ui/register_ui_types.hpp"

#include "platform/maps/type_registry.hpp"
#include "ui/guidance/arrow_controller.hpp"
#include "ui/guidance/game_flow_manager.hpp"
#include "ui/guidance/guidance_hud.hpp"
#include "ui/guidance/guidance_reach_trigger.hpp"
#include "ui/guidance/pointer_arrow.hpp"
#include "ui/hud_world_anchor.hpp"
#include "ui/special_order_hud.hpp"

namespace freshstand {

void RegisterUiTypes(TypeRegistry& r) {
  r.Component<GuidanceHud>("GuidanceHud")
      .Field("DialogText", &GuidanceHud::DialogText)
      .Field("ProgressBarFiller", &GuidanceHud::ProgressBarFiller)
      .Field("JoystickPanel", &GuidanceHud::JoystickPanel);
  r.Component<GameFlowManager>("GameFlowManager")
      .Field("Steps", &GameFlowManager::Steps)
      .Field("Arrow", &GameFlowManager::Arrow)
      .Field("ProgressFiller", &GameFlowManager::ProgressFiller)
      .Field("TotalProgressSteps", &GameFlowManager::TotalProgressSteps)
      .Field("Screen", &GameFlowManager::Screen);
  r.Component<GuidanceReachTrigger>("GuidanceReachTrigger")
      .Field("flagName", &GuidanceReachTrigger::flagName);
  r.Component<ArrowController>("ArrowController")
      .Field("target3D", &ArrowController::target3D)
      .Field("LookAtArrow", &ArrowController::LookAtArrow)
      .Field("OffSetAtY", &ArrowController::OffSetAtY)
      .Field("a", &ArrowController::a)
      .Field("aInChild", &ArrowController::aInChild)
      .Field("keepOnEdge", &ArrowController::keepOnEdge)
      .Field("edgeMargin", &ArrowController::edgeMargin);
  r.Component<HudWorldAnchor>("HudWorldAnchor")
      .Field("target", &HudWorldAnchor::target)
      .Field("worldOffset", &HudWorldAnchor::worldOffset)
      .Field("liftPixels", &HudWorldAnchor::liftPixels);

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
  r.Enum<ReachAction>("ReachAction", {{"Disable", ReachAction::Disable}, {"Destroy", ReachAction::Destroy}});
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
