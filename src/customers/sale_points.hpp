#pragma once
// Where every change of a counter, a table or the trash tells the tills.

namespace freshstand {

class World;

// Asks each till of the map, if present, to sell what the counters now hold.
void PokeSalePoints(World& world);

// Asks each till of the map, if present, to re-read whether a cashier is hired.
void RecheckCashiers(World& world);

}  // namespace freshstand
