/*
 * Turns the hub's currency events into clamped writes to the progress store, and runs a pool of
 * coin pictures beside that. Both event handlers end in ChangeBalance, which reads, adds, writes
 * and then announces the result. Awake fills the pool, AddCoins takes coins from its front, and
 * each coin that lands goes to its back. The two halves share no state, so a flight never touches
 * a stored balance.
 */
#include "core/coins_manager.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>

#include "core/global_data.hpp"
#include "core/global_events.hpp"
#include "core/money_text.hpp"
#include "platform/log/log.hpp"
#include "platform/tween/tween_engine.hpp"
#include "platform/world/world.hpp"

namespace freshstand {

namespace {

using Helper::CurrencyTypes;

// The two overloads the hub calls.
constexpr auto kAddCurrency =
    static_cast<void (_CoinsManager::*)(CurrencyTypes, int)>(&_CoinsManager::AddCurrency);
constexpr auto kReductCurrency =
    static_cast<void (_CoinsManager::*)(CurrencyTypes, int)>(&_CoinsManager::ReductCurrency);

std::optional<std::string_view> BalanceKey(CurrencyTypes type) {
  switch (type) {
    case CurrencyTypes::Cash: return GlobalDataKeys::kCash;
    case CurrencyTypes::Diamonds: return GlobalDataKeys::kDiamond;
    case CurrencyTypes::Coins: return GlobalDataKeys::kCoins;
  }
  // Reached only by a value outside the three cases above; Balance then reads 0 and ChangeBalance
  // writes nothing.
  return std::nullopt;
}

}  // namespace

void _CoinsManager::Awake() {
  if (!Instance) Instance = this;
  if (Entity* icon = target.get()) targetPosition = icon->transform().position();

  if (maxCoins <= 0) return;
  Entity* canvas = canvasRect.get();
  if (!animatedCoinTemplate || !canvas) {
    Log::Warning("_CoinsManager: " + entity().Path() +
                 ": no coin template or HUD layer; coin flights will not be shown");
    // The pool stays empty, so AddCoins stops at its first coin, while Start still subscribes and
    // balances keep working.
    return;
  }
  for (int i = 0; i < maxCoins; ++i) {
    Entity* coin = animatedCoinTemplate.Instantiate(world(), canvas);
    coin->SetParent(canvas, false);
    coin->SetActive(false);
    coin->transform().SetLocalScale(glm::vec3(1.f));
    coin->transform().SetLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
    coin->transform().SetLocalPosition(glm::vec3(0.f));
    coinsQueue.push_back(coin);
  }
}

void _CoinsManager::Start() {
  // Raised once with no change behind it, so that listeners can show the stored balances from the
  // start.
  GlobalEvents::InvokeUpdateCurrencyText();
  GlobalEvents::OnCurrencyAddition.Subscribe<kAddCurrency>(*this);
  GlobalEvents::OnCurrencyReduction.Subscribe<kReductCurrency>(*this);
}

void _CoinsManager::OnDestroy() {
  // Handlers match by object and method, so these must be the same constants that Start
  // subscribed.
  GlobalEvents::OnCurrencyAddition.Unsubscribe<kAddCurrency>(*this);
  GlobalEvents::OnCurrencyReduction.Unsubscribe<kReductCurrency>(*this);
}

int _CoinsManager::Balance(CurrencyTypes currencyTypes) {
  const auto key = BalanceKey(currencyTypes);
  return key ? GlobalData::ReadInt(*key) : 0;
}

std::string _CoinsManager::BalanceText(CurrencyTypes currencyTypes) {
  return MoneyText(Balance(currencyTypes));
}

// The sum is made in 64 bits because delta is 64-bit, then clamped to int: a balance of 2147483000
// plus 1000 is stored as 2147483647, not as a negative number.
void _CoinsManager::ChangeBalance(CurrencyTypes currencyTypes, std::int64_t delta) {
  if (const auto key = BalanceKey(currencyTypes)) {
    // Saturate instead of wrapping: a balance never jumps from rich to broke.
    const std::int64_t next = std::clamp<std::int64_t>(
        GlobalData::ReadInt(*key) + delta, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    GlobalData::WriteInt(*key, static_cast<int>(next));
  }
  GlobalEvents::InvokeUpdateCurrencyText();
}

void _CoinsManager::AddCurrency(CurrencyTypes currencyTypes, int amount) {
  ChangeBalance(currencyTypes, amount);
}

void _CoinsManager::ReductCurrency(CurrencyTypes currencyTypes, int amount) {
  // Widened before the minus sign, since negating the lowest int would overflow in 32 bits.
  ChangeBalance(currencyTypes, -static_cast<std::int64_t>(amount));
}

void _CoinsManager::AddCurrency(CurrencyTypes, glm::vec3, int) {}

void _CoinsManager::ReductCurrency(CurrencyTypes, glm::vec3, int) {}

Entity* _CoinsManager::TakeIdleCoin() {
  // Coins go with the HUD when the map unloads; a gone one is no coin.
  while (!coinsQueue.empty()) {
    Entity* coin = coinsQueue.front().get();
    // Popped before the check, so handles of destroyed coins leave the queue for good.
    coinsQueue.pop_front();
    if (coin) return coin;
  }
  return nullptr;
}

void _CoinsManager::AddCoins(glm::vec3 collectedCoinPosition, int amount) {
  // Read again for each burst, as the icon may have moved since Awake; if it is gone, the last
  // known position is used.
  if (Entity* icon = target.get()) targetPosition = icon->transform().position();
  TweenEngine& tweens = world().tweens();
  Random& random = world().random();
  for (int n = 0; n < amount; ++n) {
    Entity* coin = TakeIdleCoin();
    if (!coin) return;  // the pool is empty: the remaining coins are skipped

    coin->transform().SetLocalScale(glm::vec3(kCoinLaunchScale));
    coin->SetActive(true);
    coin->transform().SetLocalPosition({collectedCoinPosition.x + random.Range(-spread, spread),
                                        collectedCoinPosition.y, collectedCoinPosition.z});

    // Each coin draws its own duration, so the coins of one burst can land at different times.
    const double seconds = random.Range(minAnimDuration, maxAnimDuration);
    // The callbacks below run later, when the coin or the wallet may already be destroyed, so they
    // hold handles and check them instead of keeping plain pointers.
    const Handle<Entity> flying = coin;
    const Handle<_CoinsManager> self = this;
    // The settle tween restarts from the current size on every step of the flight;
    // one at a time per coin.
    auto settle = std::make_shared<Tween>();
    tweens.Move(*coin, targetPosition, seconds, Space::World)
        .SetEase(easeType)
        .OnUpdate([&tweens, flying, settle] {
          Entity* c = flying.get();
          if (!c) return;
          // Without this, every step would leave another scale tween running on the same coin.
          settle->Kill();
          *settle = tweens.Scale(*c, kCoinRestScale, kCoinSettleSeconds);
        })
        .OnComplete([flying, self, settle] {
          // Stopped before the coin is pooled, so that a leftover settle cannot resize it during
          // its next flight.
          settle->Kill();
          Entity* c = flying.get();
          if (!c) return;
          c->SetActive(false);
          if (_CoinsManager* wallet = self.get()) {
            // Only a landed coin becomes idle again, so one in flight cannot be taken twice; the
            // counter also moves here, not at launch.
            wallet->coinsQueue.push_back(flying);
            wallet->_coins += 1;
          }
        });
  }
}

}  // namespace freshstand
