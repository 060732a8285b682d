#pragma once
// The wallet: the only component that changes the stored balances, answering
// the event hub's OnCurrencyAddition and OnCurrencyReduction and raising
// OnUpdateCurrencyText after each change so the HUD redraws. It also flies
// pooled coin pictures from a point to the HUD's cash icon (purely visual).
//
// The balances live in the progress store ("Cash", "Diamond", "Coins"); the
// wallet holds none of its own. One per map.

#include <cstdint>
#include <deque>
#include <glm/glm.hpp>
#include <string>
#include <string_view>

#include "core/helper_enums.hpp"
#include "core/instance_slot.hpp"
#include "core/object_template.hpp"
#include "platform/tween/ease.hpp"
#include "platform/world/component.hpp"
#include "platform/world/entity.hpp"

namespace freshstand {

class _CoinsManager : public Component {
 public:
  // A flying coin pops up at twice its size and settles back over a second.
  static constexpr float kCoinLaunchScale = 2.f;
  static constexpr float kCoinRestScale = 1.f;
  static constexpr double kCoinSettleSeconds = 1.0;

  // The map's wallet: the first one created while none is alive.
  inline static InstanceSlot<_CoinsManager> Instance;

  std::string_view TypeName() const override { return "_CoinsManager"; }

  ObjectTemplate animatedCoinTemplate;  // the flying coin picture (a HUD element)
  Handle<Entity> target;                // the HUD cash icon the coins fly to
  Handle<Entity> canvasRect;            // the HUD layer the coins live in
  Handle<Entity> mainCam;
  int maxCoins = 0;                       // size of the coin pool
  std::deque<Handle<Entity>> coinsQueue;  // idle coins
  float minAnimDuration = 0;
  float maxAnimDuration = 0;
  Ease easeType = Ease::Linear;
  float spread = 0;  // random horizontal scatter of a coin's start
  glm::vec3 targetPosition{0.f};
  int _coins = 0;  // coins landed so far: a display counter, not stored
  int _diamonds = 0;
  int _cash = 0;

  int Coins() const { return _coins; }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Add to / take from the stored balance of a currency, then raise
  // OnUpdateCurrencyText (also for a type that names no balance). The wallet
  // does not check the balance: a payment larger than it leaves it negative.
  void AddCurrency(Helper::CurrencyTypes currencyTypes, int amount);
  void ReductCurrency(Helper::CurrencyTypes currencyTypes, int amount);
  // Accepted and ignored.
  void AddCurrency(Helper::CurrencyTypes currencyTypes, glm::vec3 collectedCoinPosition, int amount);
  void ReductCurrency(Helper::CurrencyTypes currencyTypes, glm::vec3 collectedCoinPosition, int amount);

  // Flies `amount` coins from `collectedCoinPosition` to the cash icon. With
  // fewer idle coins, only the idle ones fly; the rest are skipped.
  void AddCoins(glm::vec3 collectedCoinPosition, int amount);
  // Adds to the landed-coins counter.
  void AddCoins(int amount) { _coins += amount; }

  // The stored balance of a currency (0 for a type that names none), and its HUD text.
  static int Balance(Helper::CurrencyTypes currencyTypes);
  static std::string BalanceText(Helper::CurrencyTypes currencyTypes);

 private:
  void ChangeBalance(Helper::CurrencyTypes currencyTypes, std::int64_t delta);
  Entity* TakeIdleCoin();
};

}  // namespace freshstand
