/*
 * Runs the kit's purchases: a click or a placement entry leads to a TryTo method, which pays
 * through Buy, changes the state, raises the item's event and refreshes the widgets. Unlockable
 * and upgradable items also keep a record in SaveSystem, found by _id. Initialize copies that
 * record into the component, and Start builds on it, so Initialize has to come first. Without a
 * save system the items still work, but their state lives only in the component.
 */
#include "unlocks/kit/kit_items.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/startup/save_system.hpp"
#include "platform/log/log.hpp"
#include "player/kit_settings.hpp"
#include "ui/kit/kit_listener.hpp"

namespace freshstand::Quenholt {

namespace {

using Ravelin::Scripts::Components::UnlockableItemData;
using Ravelin::Scripts::Components::UpgradableItemData;

// The record with `id` in `list`, added with `fresh` (and saved) when absent;
// nullptr without a save system.
template <class Record>
Record* FindOrAdd(std::vector<Record> PlayerData::*list, int id, const Record& fresh) {
  // The result points into the saved vector, and a later push_back on the same list can move the
  // records. Callers use it at once and look it up again next time.
  SaveSystem* save = SaveSystem::Instance.get();
  if (!save) return nullptr;
  std::vector<Record>& records = save->Data.*list;
  const auto it = std::find_if(records.begin(), records.end(), [id](const Record& r) { return r.Id == id; });
  if (it != records.end()) return &*it;
  records.push_back(fresh);
  save->SaveData();
  return &records.back();
}

void SaveRecord() {
  if (SaveSystem* save = SaveSystem::Instance.get()) save->SaveData();
}

// Without a resources system this returns false, so nothing is handed out unpaid. Callers change
// their state only after it returns true.
bool Buy(ResourcesSystem::ResourceType type, int price) {
  ResourcesSystem* resources = ResourcesSystem::Instance.get();
  return resources && resources->TryToBuy(type, price);
}

void ListenToButton(const Handle<ButtonBuy>& buttonBuy, HudEvent<>::Listener listener) {
  if (ButtonBuy* buy = buttonBuy.get()) {
    if (HudButton* button = buy->Button.get()) button->onClick.AddListener(std::move(listener));
  }
}

}  // namespace

// ---------------------------------------------------------------- buyable

void BuyableItem::Start() {
  if (!_buttonBuy && Settings::ShowWarnings) Log::Error("Buyable Item: button buy is null.");
  ListenToButton(_buttonBuy, CallWhileAlive(*this, &BuyableItem::TryToBuyItem));
  if (ButtonBuy* buy = _buttonBuy.get()) buy->SetText(std::to_string(_price));
}

void BuyableItem::TryToBuyItem() {
  if (Buy(_paymentResource, _price)) OnBought.Invoke();
}

// ---------------------------------------------------------------- unlockable

void UnlockableItem::Initialize() {
  // The map's default matters only when the record is first added; from then on the saved state
  // wins.
  if (const UnlockableItemData* record =
          FindOrAdd(&PlayerData::UnlockableItemsData, _id, UnlockableItemData{_id, _isUnlockedByDefault})) {
    IsUnlocked = record->IsUnlocked;
  }
}

void UnlockableItem::Start() {
  if (Settings::ShowWarnings) {
    if (_usePlacement && !_placement) Log::Error("Unlockable Item: placement is null.");
    if (_useButtonBuy && !_buttonBuy) Log::Error("Unlockable Item: button buy is null.");
    if (_usePriceText && !_text) Log::Error("Unlockable Item: price text is null.");
  }
  if (_useButtonBuy) {
    ListenToButton(_buttonBuy, CallWhileAlive<UnlockableItem>(*this, &UnlockableItem::TryToUnlockItem));
  }
  if (Placement* placement = _usePlacement ? _placement.get() : nullptr) {
    // The listener holds a handle and checks it on each entry, so an entry after the item is gone
    // does nothing.
    placement->OnEnterPlacement.AddListener([self = Handle<UnlockableItem>(this)](Entity& entering) {
      if (UnlockableItem* item = self.get()) item->TryToUnlockItem(entering);
    });
  }
  Refresh();
}

void UnlockableItem::TryToUnlockItem() {
  // The unlocked test comes before Buy, so pressing the button or entering the placement again
  // does not charge for an owned item.
  if (IsUnlocked || !Buy(_paymentResource, _price)) return;
  if (UnlockableItemData* record =
          FindOrAdd(&PlayerData::UnlockableItemsData, _id, UnlockableItemData{_id, _isUnlockedByDefault})) {
    record->IsUnlocked = true;
    SaveRecord();
  }
  // Set before the event, so listeners already see the item unlocked, although its texts change
  // only in the Refresh that follows.
  IsUnlocked = true;
  OnUnlockItem.Invoke();
  Refresh();
}

void UnlockableItem::Refresh() {
  ButtonBuy* buy = _useButtonBuy ? _buttonBuy.get() : nullptr;
  HudText* text = _usePriceText ? _text.get() : nullptr;
  if (IsUnlocked) {
    if (buy) {
      buy->HideIcon();
      buy->SetText(_buttonTextAfterUnlock);
    }
    if (Placement* placement = _usePlacement ? _placement.get() : nullptr;
        placement && _hidePlacementAfterUnlock) {
      placement->HideElement();
    }
    if (text) text->text = _priceTextAfterUnlock;
    return;
  }
  if (buy) buy->SetText(std::to_string(_price));
  if (text) text->text = std::to_string(_price);
}

// ---------------------------------------------------------------- upgradable

void UpgradableItem::Initialize() {
  if (const UpgradableItemData* record =
          FindOrAdd(&PlayerData::UpgradableItemsData, _id, UpgradableItemData{_id, UpgradeLevel})) {
    // The saved level replaces the component's own one, which serves only to fill a new record.
    UpgradeLevel = record->UpgradeLevel;
  }
}

void UpgradableItem::Start() {
  ListenToButton(_buttonBuy, CallWhileAlive(*this, &UpgradableItem::TryToUpgradeItem));
  if (Settings::ShowWarnings) {
    if (!_buttonBuy) Log::Error("Unlockable Item: button buy is null.");
    if (_useProgressBar && !_progressBar) Log::Error("Unlockable Item: progress bar is null.");
  }
  // The price is not saved but worked out again from the level, so a changed _price or
  // _increaseValue also applies to existing saves.
  _currentPrice = PriceAt(UpgradeLevel);
  Refresh();
}

int UpgradableItem::PriceAt(int level) const {
  int price = _price;
  if (!_increasePriceAfterUpgrade) return price;
  // Cutting at every step affects later prices. From 100 with a factor of 1.5, levels 1 to 4 cost
  // 150, 225, 337 and 505, whereas cutting once at the end would give 506. Level 0 costs the plain
  // _price.
  for (int i = 0; i < level; ++i) {
    const double next = _increaseType == IncreaseType::Add ? static_cast<double>(_increaseValue) + price
                                                           : static_cast<double>(_increaseValue) * price;
    // Cut to a whole number at each step; kept within int so a long run of levels cannot overflow.
    price =
        static_cast<int>(std::clamp(std::trunc(next), static_cast<double>(std::numeric_limits<int>::min()),
                                    static_cast<double>(std::numeric_limits<int>::max())));
  }
  return price;
}

void UpgradableItem::TryToUpgradeItem() {
  // The level check comes first, so an item at its maximum takes no payment.
  if (UpgradeLevel >= _maxUpgradeLevel || !Buy(_paymentResource, _currentPrice)) return;
  int level = UpgradeLevel + 1;
  if (UpgradableItemData* record =
          FindOrAdd(&PlayerData::UpgradableItemsData, _id, UpgradableItemData{_id, UpgradeLevel})) {
    // The saved record sets the new level; the locally computed one is used only when there is no
    // save system.
    level = ++record->UpgradeLevel;
    SaveRecord();
  }
  UpgradeLevel = level;
  // Listeners get the new level while _currentPrice still holds the price just paid.
  OnUpgradeItem.Invoke(UpgradeLevel);
  _currentPrice = PriceAt(UpgradeLevel);
  Refresh();
}

void UpgradableItem::Refresh() {
  if (ProgressBarWithItems* bar = _useProgressBar ? _progressBar.get() : nullptr)
    bar->SetProgress(UpgradeLevel);
  // Without _usePriceText the button still buys, as Start wires it regardless, but its caption and
  // icon stay untouched here.
  ButtonBuy* buy = _usePriceText ? _buttonBuy.get() : nullptr;
  if (!buy) return;
  if (UpgradeLevel >= _maxUpgradeLevel) {
    buy->HideIcon();
    buy->SetText(_buttonTextAfterMaxUpgrade);
  } else {
    buy->SetText(std::to_string(_currentPrice));
  }
}

}  // namespace freshstand::Quenholt
