#pragma once
// Where every change of a counter, a table or the trash tells the tills.

namespace freshstand {

// Asks each till of the map, if present, to sell what the counters now hold.
void PokeSalePoints();

// Asks each till of the map, if present, to re-read whether a cashier is hired.
void RecheckCashiers();

}  // namespace freshstand
