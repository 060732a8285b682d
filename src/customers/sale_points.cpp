#include "customers/sale_points.hpp"

namespace freshstand {

void PokeSalePoints(World& /*world*/) {}

void RecheckCashiers(World& /*world*/) {}

}  // namespace freshstand
