#pragma once
// The screen layer's types map files configure: the tutorial, its arrow and
// HUD pieces, the kit's pointer arrow, and HUD elements pinned over the world.

namespace freshstand {

class TypeRegistry;

void RegisterUiTypes(TypeRegistry& registry);

}  // namespace freshstand
