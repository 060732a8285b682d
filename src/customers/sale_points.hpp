#pragma once
// Where every change of a counter, a table or the trash tells the tills, and
// what the two tills (the sale point and the drive-thru window) share.

#include <glm/glm.hpp>

namespace freshstand {

class Counter;
class Entity;

// Asks each till of the map, if present, to sell what the counters now hold.
void PokeSalePoints();

// Asks each till of the map, if present, to re-read whether a cashier is hired.
void RecheckCashiers();

// Tints a till's floor pad, drawn as a sprite or a model, to show who serves.
void TintTillPad(Entity* pad, glm::vec4 colour);
// Items waiting on a till's counter; 0 without a counter.
int ItemsOnCounter(const Counter* counter);

}  // namespace freshstand
