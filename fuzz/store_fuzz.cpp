// Fuzzes the prefs.json reader and writer.
//  1. The input as a document: Parse must never crash, and whatever it
//     accepts must survive Serialize -> Parse unchanged. The same holds for
//     documents accepted without the checksum check, which mutated input
//     almost never passes.
//  2. The input as a list of values (any bytes in keys and strings, any
//     double bits): Serialize must write a document Parse accepts with the
//     same values, so no value can make the save file unreadable.
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "../tests/store_values.hpp"
#include "platform/store/pref_store.hpp"
#include "platform/store/store_format.hpp"

namespace {

using freshstand::PrefStore;
using ValueMap = PrefStore::ValueMap;

using freshstand::store_values::SameValues;

void ExpectRoundTrip(const ValueMap& values) {
  const std::string text = PrefStore::Serialize(values);
  ValueMap back;
  std::string problem;
  if (!PrefStore::Parse(text, back, problem)) __builtin_trap();
  if (!SameValues(values, back)) __builtin_trap();
  if (PrefStore::Serialize(back) != text) __builtin_trap();
}

// Reads values from raw bytes: a type byte, a key length byte and the key,
// then 8 bytes of int or double, or a length byte and the string.
class Reader {
 public:
  Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool Next(std::string& key, PrefStore::Value& value) {
    if (at_ + 2 > size_) return false;
    const std::uint8_t type = data_[at_++] % 3;
    key = Bytes(data_[at_++]);
    if (type == 2) {
      if (at_ >= size_) return false;
      value = Bytes(data_[at_++]);
      return true;
    }
    std::uint64_t bits = 0;
    const std::size_t n = std::min<std::size_t>(8, size_ - at_);
    std::memcpy(&bits, data_ + at_, n);
    at_ += n;
    if (type == 0)
      value = static_cast<std::int64_t>(bits);
    else
      value = std::bit_cast<double>(bits);
    return true;
  }

 private:
  std::string Bytes(std::size_t length) {
    length = std::min(length, size_ - at_);
    std::string out(reinterpret_cast<const char*>(data_ + at_), length);
    at_ += length;
    return out;
  }
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  ValueMap parsed;
  std::string problem;
  if (PrefStore::Parse(text, parsed, problem)) {
    ExpectRoundTrip(parsed);
  } else if (problem.empty() || problem.find('\n') != std::string::npos) {
    __builtin_trap();  // a refusal must say why, on one line
  }
  ValueMap unchecked;
  if (freshstand::store_format::ParseDocument(text, unchecked, problem, false)) ExpectRoundTrip(unchecked);

  ValueMap built;
  Reader reader(data, size);
  std::string key;
  PrefStore::Value value;
  while (reader.Next(key, value)) built.insert_or_assign(key, value);
  ExpectRoundTrip(built);
  return 0;
}
