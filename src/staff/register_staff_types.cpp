/*
 * Binds the staff classes to the names and fields that maps use. Only set-up values and references
 * are listed; working state such as a worker's current targets and claims stays out, because the
 * worker fills it in during play.
 */
#include "staff/register_staff_types.hpp"

#include "platform/animation/animator.hpp"
#include "platform/maps/type_registry.hpp"
#include "platform/navigation/nav_agent.hpp"
#include "staff/hr.hpp"
#include "staff/worker.hpp"
#include "staff/worker_manager.hpp"

namespace freshstand {

void RegisterStaffTypes(TypeRegistry& r) {
  // A map may leave out agent and animator, which Awake then looks up, and MaxStack, which the
  // constructor sets to 2. Without an HRRoom a worker sent there decides again where it stands.
  r.Component<Worker>("Worker")
      .Field("agent", &Worker::agent)
      .Field("animator", &Worker::animator)
      .Field("Data", &Worker::Data)
      .Field("MaxStack", &Worker::MaxStack)
      .Field("WorkerID", &Worker::WorkerID)
      .Field("HRRoom", &Worker::HRRoom)
      .Field("SleepingBalloon", &Worker::SleepingBalloon);
  r.Record<WorkersData>("WorkersData")
      .Field("WorkerMoveSpeed", &WorkersData::WorkerMoveSpeed)
      .Field("WorkerCapacity", &WorkersData::WorkerCapacity);
  r.Record<StaffPanelTrack>("StaffPanelTrack")
      .Field("PriceText", &StaffPanelTrack::PriceText)
      .Field("Button", &StaffPanelTrack::Button)
      .Field("ButtonRewarded", &StaffPanelTrack::ButtonRewarded)
      .Field("ButtonParticle", &StaffPanelTrack::ButtonParticle)
      .Field("ColorCurrentTab", &StaffPanelTrack::ColorCurrentTab);
  r.Component<WorkerManager>("WorkerManager")
      .Field("AllWorkers", &WorkerManager::AllWorkers)
      .Field("WorkerPrice", &WorkerManager::WorkerPrice)
      .Field("WorkersUpgradeData", &WorkerManager::WorkersUpgradeData)
      .Field("HRRoom", &WorkerManager::HRRoom)
      .Field("HRPanel", &WorkerManager::HRPanel)
      .Field("HRPanelCloseButton", &WorkerManager::HRPanelCloseButton)
      .Field("HireEmployeePanel", &WorkerManager::HireEmployeePanel)
      .Field("WorkerHireMeFreePanel", &WorkerManager::WorkerHireMeFreePanel)
      .Field("HireMeCharacter", &WorkerManager::HireMeCharacter)
      .Field("SpeedTrack", &WorkerManager::SpeedTrack)
      .Field("CapacityTrack", &WorkerManager::CapacityTrack)
      .Field("HireTrack", &WorkerManager::HireTrack);
  // It has no fields because its only members are run-time flags; the panels it shows are set on
  // WorkerManager above.
  r.Component<HR>("HR");
}

}  // namespace freshstand
