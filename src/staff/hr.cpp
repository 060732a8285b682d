/*
 * Links the staff room's trigger and the staff events to the worker manager, which does the actual
 * hiring and upgrading. Paid events go straight to the manager. Rewarded ones pass through
 * RequestReward, which leaves a grant function with the ad manager and asks for the ad; the grant
 * later calls the manager's rewarded operation. Start has to run before enabling the component
 * subscribes anything.
 */
#include "staff/hr.hpp"

#include "core/ads_manager.hpp"
#include "core/global_events.hpp"
#include "core/map/instance_manager.hpp"
#include "platform/log/log.hpp"
#include "platform/world/world.hpp"
#include "services/services_connection.hpp"
#include "staff/worker.hpp"
#include "staff/worker_manager.hpp"
#include "ui/guidance/game_flow_manager.hpp"
#include "ui/guidance/guidance_hud.hpp"
#include "ui/station_feedback.hpp"
#include "ui/ui_manager.hpp"

namespace freshstand {

namespace {

using Helper::AdsTypes;

// Looked up anew at each use and null when no manager exists, so callers check the result.
WorkerManager* Manager() { return WorkerManager::Instance.get(); }

}  // namespace

void HR::Start() {
  started_ = true;
  Listen(true);
  if (WorkerManager* manager = Manager()) {
    manager->ShowHireCharacterWhileFew();
    SetShown(manager->HireEmployeePanel, false);
  }
}

void HR::OnEnable() {
  // An enable that comes before Start does nothing, since Start subscribes itself. Later enables
  // restore what OnDisable removed.
  if (started_) Listen(true);
}

void HR::OnDisable() { Listen(false); }

void HR::Listen(bool on) {
  // Makes repeated calls harmless: a handler is not subscribed twice, and a disable before Start
  // has nothing to remove.
  if (on == listening_) return;
  listening_ = on;
  if (on) {
    GlobalEvents::OnEmployeeHire.Subscribe<&HR::HireEmployee>(*this);
    GlobalEvents::OnEmployeeHireReward.Subscribe<&HR::HireEmployeeRewarded>(*this);
    GlobalEvents::OnUpdateEmployeeSpeed.Subscribe<&HR::UpdateEmployeeSpeed>(*this);
    GlobalEvents::OnUpdateEmployeeSpeedReward.Subscribe<&HR::UpdateEmployeeSpeedRewarded>(*this);
    GlobalEvents::OnUpdateEmployeeCapacity.Subscribe<&HR::UpdateEmployeeCapacity>(*this);
    GlobalEvents::OnUpdateEmployeeCapacityReward.Subscribe<&HR::UpdateEmployeeCapacityRewarded>(*this);
  } else {
    // This list must mirror the one above. A handler missing here would stay subscribed after the
    // component is disabled.
    GlobalEvents::OnEmployeeHire.Unsubscribe<&HR::HireEmployee>(*this);
    GlobalEvents::OnEmployeeHireReward.Unsubscribe<&HR::HireEmployeeRewarded>(*this);
    GlobalEvents::OnUpdateEmployeeSpeed.Unsubscribe<&HR::UpdateEmployeeSpeed>(*this);
    GlobalEvents::OnUpdateEmployeeSpeedReward.Unsubscribe<&HR::UpdateEmployeeSpeedRewarded>(*this);
    GlobalEvents::OnUpdateEmployeeCapacity.Unsubscribe<&HR::UpdateEmployeeCapacity>(*this);
    GlobalEvents::OnUpdateEmployeeCapacityReward.Unsubscribe<&HR::UpdateEmployeeCapacityRewarded>(*this);
  }
}

void HR::OnTriggerEnter(Entity& other) {
  if (other.CompareTag("Player")) {
    if (!InstanceManager::instance) return;
    WorkerManager* manager = Manager();
    if (!manager) return;
    // Runs before either way of opening the panel, so the cash has been checked by the time the
    // player sees the buttons.
    manager->CheckCashAvaialable();
    world().input().ResetJoystick();
    if (UIManager* ui = UIManager::Of()) {
      // The full HUD opens the panel behind its transition.
      ui->OpenStaffPanel(manager->NextHireIsFree());
      // Leaves before the direct route below, which is for maps without a UIManager: there the
      // panel is shown at once and the joystick hidden here.
      return;
    }
    SetShown(manager->HRPanel, true);
    if (GameFlowManager* flow = GameFlowManager::Instance.get()) {
      if (GuidanceHud* screen = flow->Screen.get()) screen->ShowJoystickPanel(false);
    }
    return;
  }
  if (other.CompareTag("Worker")) {
    if (Worker* worker = other.GetComponent<Worker>()) {
      // Halting comes before deciding, the same order as in Worker::ArrivedAtHR, so that the halt
      // cannot cancel a walk the decision begins.
      worker->HaltForStation();
      worker->MakeDecision();
    }
  }
}

void HR::HireEmployee() {
  Log::Info("Hire Emplyee Call");
  WorkerManager* manager = Manager();
  if (!manager) return;
  manager->HireWorker();
  manager->ShowHireCharacterWhileFew();
  SetShown(manager->HireEmployeePanel, false);
}

// The grant is a plain function pointer, so the lambdas passed in capture nothing and find the
// manager again when the reward arrives. If it is gone by then, the grant does nothing.
void HR::RequestReward(AdsTypes type, void (*grant)()) {
  AdsManager* ads = AdsManager::instance.get();
  // Without an ad manager the request ends here, before the services are told of it. Missing
  // services, by contrast, do not stop the ad.
  if (!ads) return;
  if (ServicesConnection* services = ServicesConnection::instance.get()) services->Show_Reward();
  // Owner and type are set before the ad is shown, so they are in place whenever its reward comes
  // in.
  ads->SetRewardOwner(type, *this, grant);
  ads->Type = type;
  ads->ShowRewardedAd();
}

void HR::HireEmployeeRewarded() {
  RequestReward(AdsTypes::HireWorker, [] {
    if (WorkerManager* manager = Manager()) manager->HireWorkerRewarded();
  });
}

void HR::UpdateEmployeeSpeed() {
  // No cash is checked here; the price is left to the manager.
  if (WorkerManager* manager = Manager()) manager->UpdateWorkerMovementSpeed();
}

void HR::UpdateEmployeeSpeedRewarded() {
  RequestReward(AdsTypes::WorkerMoveSpeed, [] {
    if (WorkerManager* manager = Manager()) manager->UpdateWorkerMovementSpeedRewarded();
  });
}

void HR::UpdateEmployeeCapacity() {
  if (WorkerManager* manager = Manager()) manager->UpdateWorkerCapacity();
}

void HR::UpdateEmployeeCapacityRewarded() {
  RequestReward(AdsTypes::WorkerCapacity, [] {
    if (WorkerManager* manager = Manager()) manager->UpdateWorkerCapacityRewarded();
  });
}

}  // namespace freshstand
