#pragma once
// Name tables for the game's enumerations, so that map data and logs can name
// a value by the same word the code uses. Every enumeration E provides
//   constexpr std::span<const EnumEntry<E>> EnumEntries(E);
// found by argument-dependent lookup; EnumName and EnumFromName work on any of them.

#include <optional>
#include <span>
#include <string_view>

namespace freshstand {

template <class E>
struct EnumEntry {
  std::string_view name;
  E value;
};

// The name of a value, or "" when the value is not in the table.
template <class E>
constexpr std::string_view EnumName(E value) {
  for (const EnumEntry<E>& entry : EnumEntries(E{})) {
    if (entry.value == value) return entry.name;
  }
  return {};
}

// The value of a name (exact, case-sensitive), or nothing when no entry has it.
template <class E>
constexpr std::optional<E> EnumFromName(std::string_view name) {
  for (const EnumEntry<E>& entry : EnumEntries(E{})) {
    if (entry.name == name) return entry.value;
  }
  return std::nullopt;
}

}  // namespace freshstand
