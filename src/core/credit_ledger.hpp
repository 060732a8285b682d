#pragma once
// Cash credited to the wallet at once instead of picked up from a cash pile,
// totalled per game session by what paid it. The crediting code names the
// source when it raises the credit (GlobalEvents::InvokeCoinsAddition with a
// source); the economy report reads the totals to tell its income series
// apart. The tally changes no balance.

#include <array>
#include <cstddef>
#include <cstdint>

namespace freshstand {

struct CreditLedger {
  enum class Source : std::uint8_t {
    SpecialOrder,   // the couple's and the delivery boy's rewards
    OfflineReward,  // the offline reward, claimed plain or doubled
    Count,
  };
  static constexpr std::size_t kSources = static_cast<std::size_t>(Source::Count);

  std::array<std::int64_t, kSources> credited{};

  // The ledger of the current session.
  static CreditLedger& Current();

  // A credit of `amount` cash from `source`; nothing for an amount of 0 or less.
  void Credit(Source source, int amount) {
    if (amount > 0) credited[static_cast<std::size_t>(source)] += amount;
  }
  std::int64_t Credited(Source source) const { return credited[static_cast<std::size_t>(source)]; }
};

}  // namespace freshstand
