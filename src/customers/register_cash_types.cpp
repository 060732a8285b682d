/*
 * Registers the cash and coin components with the TypeRegistry, each under a name string and with
 * the fields that can be reached by name. A string is tied to its member only by the pair given
 * here, so a member renamed in C++ can keep its string, and a new one needs its own Field call to
 * be known.
 */
#include "customers/register_cash_types.hpp"

#include "customers/cash_pile.hpp"
#include "customers/coins_manager_hud.hpp"
#include "platform/maps/type_registry.hpp"

namespace freshstand {

void RegisterCashTypes(TypeRegistry& r) {
  r.Component<Cash3d>("Cash3d").Field("price", &Cash3d::price);
  // Has no Field calls, so the registry knows it by its type name only.
  r.Component<CashPoolManager>("CashPoolManager");
  r.Component<CashGenerator>("CashGenerator")
      .Field("cashParent", &CashGenerator::cashParent)
      .Field("objectToPool", &CashGenerator::objectToPool)
      .Field("amountToPool", &CashGenerator::amountToPool)
      .Field("maxStackNum", &CashGenerator::maxStackNum)
      .Field("performaceCashNumber", &CashGenerator::performaceCashNumber)
      .Field("TotalperformaceCashNumber", &CashGenerator::TotalperformaceCashNumber)
      .Field("numRows", &CashGenerator::numRows)
      .Field("numColumns", &CashGenerator::numColumns)
      .Field("spacing", &CashGenerator::spacing)
      .Field("spacingAtZ", &CashGenerator::spacingAtZ)
      .Field("KeyWithParentName", &CashGenerator::KeyWithParentName);
  r.Component<CashParent>("CashParent").Field("cashGenerator", &CashParent::cashGenerator);
  r.Component<GiveDeaultCoins>("GiveDeaultCoins").Field("Amount", &GiveDeaultCoins::Amount);
  // PlayRewardCoins starts no HUD flight while canvasRect is unset, so that field has to be filled
  // for the reward's coins to fly.
  r.Component<CoinsManager>("CoinsManager")
      .Field("animatedCoinTemplate", &CoinsManager::animatedCoinTemplate)
      .Field("target", &CoinsManager::target)
      .Field("targetTo", &CoinsManager::targetTo)
      .Field("canvasRect", &CoinsManager::canvasRect)
      .Field("maxCoins", &CoinsManager::maxCoins)
      .Field("maxCoinsTo", &CoinsManager::maxCoinsTo)
      .Field("minAnimDuration", &CoinsManager::minAnimDuration)
      .Field("maxAnimDuration", &CoinsManager::maxAnimDuration)
      .Field("easeType", &CoinsManager::easeType)
      .Field("spread", &CoinsManager::spread);
}

}  // namespace freshstand
