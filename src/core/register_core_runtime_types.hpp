#pragma once
// Makes the map runtime and the start-up configurable from map files: the
// map manager's components, the splash screen, the theme switcher, the
// component kit's initialiser and save system, and the offline ad manager.
// Needs the core types (RegisterCoreTypes) and the HUD types registered too.

namespace freshstand {

class TypeRegistry;

void RegisterCoreRuntimeTypes(TypeRegistry& registry);

}  // namespace freshstand
