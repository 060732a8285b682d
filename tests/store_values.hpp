#pragma once
// Comparing store values bit for bit, shared by the store tests and the store
// fuzzer; copying them into a store (the second run of a restart in tests).

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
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

// Puts every value of `from` into `to`.
inline void CopyValues(const ValueMap& from, PrefStore& to) {
  for (const auto& [key, value] : from) {
    if (const auto* i = std::get_if<std::int64_t>(&value)) {
      to.SetInt(key, *i);
    } else if (const auto* f = std::get_if<double>(&value)) {
      to.SetFloat(key, *f);
    } else {
      to.SetString(key, std::get<std::string>(value));
    }
  }
}

}  // namespace freshstand::store_values
