#pragma once
// Makes the core game state configurable from map files.

namespace freshstand {

class TypeRegistry;

// The enumerations, records and components of the core game state.
void RegisterCoreTypes(TypeRegistry& registry);

}  // namespace freshstand
