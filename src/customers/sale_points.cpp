#include "customers/sale_points.hpp"

#include "customers/drive_thru_sale_point.hpp"
#include "customers/sale_point.hpp"

namespace freshstand {

void PokeSalePoints() {
  if (SalePoint* till = SalePoint::Instance.get()) till->CallSaleItemFromCounter();
  if (DriveThruSalePoint* window = DriveThruSalePoint::Instance.get()) window->CallSaleItemFromCounter();
}

void RecheckCashiers() {
  if (SalePoint* till = SalePoint::Instance.get()) till->CheckCashier();
  if (DriveThruSalePoint* window = DriveThruSalePoint::Instance.get()) window->CheckCashier();
}

}  // namespace freshstand
