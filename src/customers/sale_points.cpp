/*
 * Passes pokes and cashier rechecks to the customer till first and the drive-thru window second,
 * skipping whichever is absent. The tills' own guards decide whether a sale starts, so callers may
 * poke after any change without checking first. The two helpers below accept null pointers.
 */
#include "customers/sale_points.hpp"

#include "customers/counter.hpp"
#include "customers/drive_thru_sale_point.hpp"
#include "customers/sale_point.hpp"
#include "platform/visual/model.hpp"
#include "platform/visual/world_label.hpp"

namespace freshstand {

void PokeSalePoints() {
  if (SalePoint* till = SalePoint::Instance.get()) till->CallSaleItemFromCounter();
  if (DriveThruSalePoint* window = DriveThruSalePoint::Instance.get()) window->CallSaleItemFromCounter();
}

void RecheckCashiers() {
  if (SalePoint* till = SalePoint::Instance.get()) till->CheckCashier();
  if (DriveThruSalePoint* window = DriveThruSalePoint::Instance.get()) window->CheckCashier();
}

void TintTillPad(Entity* pad, glm::vec4 colour) {
  if (!pad) return;
  // A pad carrying both a sprite and a model gets both tinted.
  if (auto* sprite = pad->GetComponent<Billboard>()) sprite->color = colour;
  if (auto* model = pad->GetComponent<Model>()) model->tint = colour;
}

int ItemsOnCounter(const Counter* counter) { return counter ? counter->ItemCount() : 0; }

}  // namespace freshstand
