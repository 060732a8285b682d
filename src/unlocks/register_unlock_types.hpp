#pragma once
// The price pads' types map files configure.

namespace freshstand {

class TypeRegistry;

void RegisterUnlockTypes(TypeRegistry& registry);

}  // namespace freshstand
