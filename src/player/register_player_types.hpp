#pragma once
// The character's types map files configure: the carry stack, loose pickups,
// movement, animation, the camera anchor and the kit's cameras.

namespace freshstand {

class TypeRegistry;

void RegisterPlayerTypes(TypeRegistry& registry);

}  // namespace freshstand
