#pragma once

namespace freshstand {

class TypeRegistry;

// The production stations and the station registry of a map, for the map format.
void RegisterStationTypes(TypeRegistry& registry);

}  // namespace freshstand
