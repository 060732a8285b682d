/*
 * Binds string names to member pointers for two components on the registry passed in, so that code
 * holding that registry can find their fields by name.
 */
#include "platform/navigation/navigation_types.hpp"

#include "platform/maps/type_registry.hpp"
#include "platform/navigation/nav_agent.hpp"
#include "platform/navigation/nav_surface.hpp"

namespace freshstand {

void RegisterNavigationTypes(TypeRegistry& r) {
  r.Component<NavSurface>("NavSurface")
      .Field("size", &NavSurface::size)
      .Field("agentRadius", &NavSurface::agentRadius);
  // Name and member pointer are given separately, so renaming a member leaves the registered
  // string as it was.
  r.Component<NavAgent>("NavAgent")
      .Field("speed", &NavAgent::speed)
      .Field("angularSpeed", &NavAgent::angularSpeed)
      .Field("acceleration", &NavAgent::acceleration)
      .Field("stoppingDistance", &NavAgent::stoppingDistance)
      .Field("radius", &NavAgent::radius)
      .Field("height", &NavAgent::height)
      .Field("avoidancePriority", &NavAgent::avoidancePriority)
      .Field("isStopped", &NavAgent::isStopped)
      .Field("updateRotation", &NavAgent::updateRotation);
}

}  // namespace freshstand
