#include "customers/sale_points.hpp"

#include "customers/sale_point.hpp"

namespace freshstand {

// The drive-thru till joins these when it arrives.
void PokeSalePoints() {
  if (SalePoint* till = SalePoint::Instance.get()) till->CallSaleItemFromCounter();
}

void RecheckCashiers() {
  if (SalePoint* till = SalePoint::Instance.get()) till->CheckCashier();
}

}  // namespace freshstand
