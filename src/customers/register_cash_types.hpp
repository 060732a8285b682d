#pragma once
// The cash piles' types map files configure: the pile, its collector, the
// starting cash, the note marker and the HUD coin flight.

namespace freshstand {

class TypeRegistry;

void RegisterCashTypes(TypeRegistry& registry);

}  // namespace freshstand
