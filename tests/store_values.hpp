#pragma once
// Comparing store values bit for bit, shared by the store tests and the store
// fuzzer.

#include <bit>
#include <cmath>
#include <cstdint>
#include <variant>

#include "platform/store/pref_store.hpp"

namespace freshstand::store_values {

using ValueMap = PrefStore::ValueMap;

// Equal values, counting any NaN equal to any NaN and telling 0.0 from -0.0.
inline bool SameValues(const ValueMap& a, const ValueMap& b) {
  if (a.size() != b.size()) return false;
  for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib) {
    if (ia->first != ib->first || ia->second.index() != ib->second.index()) return false;
    if (const auto* x = std::get_if<double>(&ia->second)) {
      const double y = std::get<double>(ib->second);
      if (std::isnan(*x) ? !std::isnan(y)
                         : std::bit_cast<std::uint64_t>(*x) != std::bit_cast<std::uint64_t>(y))
        return false;
    } else if (ia->second != ib->second) {
      return false;
    }
  }
  return true;
}

}  // namespace freshstand::store_values
