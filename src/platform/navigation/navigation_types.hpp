#pragma once
// Map registration of NavSurface and NavAgent, with their fields under the
// names the classes use.

namespace freshstand {

class TypeRegistry;

void RegisterNavigationTypes(TypeRegistry& registry);

}  // namespace freshstand
