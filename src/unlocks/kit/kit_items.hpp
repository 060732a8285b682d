#pragma once
// The component kit's purchases, paid from the kit's resources:
//   BuyableItem     bought again and again with its buy button; OnBought each time
//   UnlockableItem  bought once, from its buy button or by entering its
//                   placement; the state is kept in the kit's save record
//   UpgradableItem  bought level by level up to `_maxUpgradeLevel`, the price
//                   growing by `_increaseValue` (added or multiplied) per
//                   level, each step's result cut to a whole number

#include <string>
#include <string_view>

#include "core/startup/initializable.hpp"
#include "platform/hud/hud_types.hpp"
#include "platform/hud/hud_widgets.hpp"
#include "platform/world/component.hpp"
#include "platform/world/handle.hpp"
#include "ui/kit/button_buy.hpp"
#include "ui/kit/progress_bar.hpp"
#include "unlocks/kit/placement.hpp"
#include "unlocks/kit/resources_system.hpp"

namespace freshstand::Quenholt {

class BuyableItem : public Component {
 public:
  std::string_view TypeName() const override { return "BuyableItem"; }

  Handle<ButtonBuy> _buttonBuy;
  int _price = 0;
  ResourcesSystem::ResourceType _paymentResource = ResourcesSystem::ResourceType::Banknotes;
  HudEvent<> OnBought;

  void Start() override;
  void TryToBuyItem();
};

class UnlockableItem : public Initializable {
 public:
  std::string_view TypeName() const override { return "UnlockableItem"; }

  bool _usePlacement = false;
  Handle<Placement> _placement;
  bool _hidePlacementAfterUnlock = false;
  bool _useButtonBuy = false;
  Handle<ButtonBuy> _buttonBuy;
  std::string _buttonTextAfterUnlock;
  bool _usePriceText = false;
  Handle<HudText> _text;
  std::string _priceTextAfterUnlock;
  int _id = 0;
  bool _isUnlockedByDefault = false;
  int _price = 0;
  ResourcesSystem::ResourceType _paymentResource = ResourcesSystem::ResourceType::Banknotes;
  HudEvent<> OnUnlockItem;
  bool IsUnlocked = false;

  // Finds (or adds) its record by `_id`.
  void Initialize() override;
  void Start() override;
  void TryToUnlockItem();
  void TryToUnlockItem(Entity& entering) {
    (void)entering;
    TryToUnlockItem();
  }

 private:
  void Refresh();
};

class UpgradableItem : public Initializable {
 public:
  enum class IncreaseType { Multiply = 0, Add = 1 };

  std::string_view TypeName() const override { return "UpgradableItem"; }

  Handle<ButtonBuy> _buttonBuy;
  bool _usePriceText = false;
  std::string _buttonTextAfterMaxUpgrade;
  bool _useProgressBar = false;
  Handle<ProgressBarWithItems> _progressBar;
  int _id = 0;
  int _maxUpgradeLevel = 0;
  int _price = 0;
  ResourcesSystem::ResourceType _paymentResource = ResourcesSystem::ResourceType::Banknotes;
  bool _increasePriceAfterUpgrade = false;
  IncreaseType _increaseType = IncreaseType::Multiply;
  float _increaseValue = 0.f;
  HudEvent<int> OnUpgradeItem;
  int UpgradeLevel = 0;
  int _currentPrice = 0;

  // Finds (or adds) its record by `_id`.
  void Initialize() override;
  void Start() override;
  void TryToUpgradeItem();
  // The price at `level`: `_price` grown once per level, cut to a whole number at each step.
  int PriceAt(int level) const;

 private:
  void Refresh();
};

}  // namespace freshstand::Quenholt
