#pragma once
// The component kit's purchase layer that map files configure: resources,
// triggers and placements, buyable, unlockable and upgradable items, backpacks.

namespace freshstand {

class TypeRegistry;

void RegisterKitUnlockTypes(TypeRegistry& registry);

}  // namespace freshstand
