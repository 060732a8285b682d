#pragma once
// Where every change of a counter, a table or the trash tells the tills.

namespace freshstand {

class World;

// Asks each till of the map, if present, to sell what the counters now hold.
// No till exists yet, so this does nothing; the sale points join it when they arrive.
void PokeSalePoints(World& world);

// Asks each till of the map, if present, to re-read whether a cashier is hired.
// No till exists yet, so this does nothing; the sale points join it when they arrive.
void RecheckCashiers(World& world);

}  // namespace freshstand
