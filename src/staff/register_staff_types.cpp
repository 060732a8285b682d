#include "staff/register_staff_types.hpp"

#include "platform/animation/animator.hpp"
#include "platform/maps/type_registry.hpp"
#include "platform/navigation/nav_agent.hpp"
#include "staff/worker.hpp"

namespace freshstand {

void RegisterStaffTypes(TypeRegistry& r) {
  r.Component<Worker>("Worker")
      .Field("agent", &Worker::agent)
      .Field("animator", &Worker::animator)
      .Field("Data", &Worker::Data)
      .Field("MaxStack", &Worker::MaxStack)
      .Field("WorkerID", &Worker::WorkerID)
      .Field("HRRoom", &Worker::HRRoom)
      .Field("SleepingBalloon", &Worker::SleepingBalloon);
}

}  // namespace freshstand
