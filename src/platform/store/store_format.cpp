// Helpers for the prefs.json document: UTF-8 checks, escaping, hex, checksum.
#include "platform/store/store_format.hpp"

#include <bit>
#include <cmath>
#include <cstring>

namespace freshstand::store_format {
namespace {

// Longest key text quoted in a message before it is cut.
constexpr std::size_t kMaxKeyInMessage = 48;
// Start value and multiplier of 64-bit FNV-1a; another value for either changes the checksums.
constexpr std::uint64_t kFnvOffset = 0xcbf29ce484222325ull;
constexpr std::uint64_t kFnvPrime = 0x100000001b3ull;
// Every NaN hashes as this one, because the file writes NaN as "nan" and
// reads back the default quiet NaN.
constexpr std::uint64_t kCanonicalNanBits = 0x7ff8000000000000ull;
constexpr char kHexDigits[] = "0123456789abcdef";

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Length of the UTF-8 sequence starting at `i`, or 0 when it is not valid.
std::size_t SequenceLength(std::string_view text, std::size_t i) {
  // char may be signed, which would make bytes from 0x80 up negative and break the comparisons
  // below.
  const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
  const unsigned char lead = byte(i);
  if (lead < 0x80) return 1;
  std::size_t length;
  unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
  // 0xC0 and 0xC1 are left out because they could only begin an overlong form of an ASCII
  // character.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // no overlong forms
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;   // no overlong forms
    if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
  } else {
    return 0;
  }
  // Checked before the bytes are read: a lead byte 0xE2 with one byte after it has 2 of its 3
  // bytes and is refused.
  if (text.size() - i < length) return 0;
  if (byte(i + 1) < low || byte(i + 1) > high) return 0;
  for (std::size_t k = 2; k < length; ++k)
    if (!IsContinuation(byte(i + k))) return 0;
  return length;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

class Fnv {
 public:
  void Bytes(std::string_view bytes) {
    for (unsigned char c : bytes) hash_ = (hash_ ^ c) * kFnvPrime;
  }
  void Byte(unsigned char c) { hash_ = (hash_ ^ c) * kFnvPrime; }
  // Little-endian, whatever the machine.
  void Word(std::uint64_t word) {
    for (int shift = 0; shift < 64; shift += 8) Byte(static_cast<unsigned char>(word >> shift));
  }
  // The length goes in first so that neighbouring texts cannot run together: "ab", "c" and "a",
  // "bc" feed different bytes.
  void Sized(std::string_view bytes) {
    Word(bytes.size());
    Bytes(bytes);
  }
  std::uint64_t value() const { return hash_; }

 private:
  std::uint64_t hash_ = kFnvOffset;
};

}  // namespace

bool IsValidUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    if (static_cast<unsigned char>(text[i]) < 0x80) {
      ++i;
      continue;
    }
    const std::size_t length = SequenceLength(text, i);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

// Copies runs of plain characters in one go and stops only at a character that needs an escape.
// For a"b the quote at index 1 copies `a`, adds the escape and sets `plain` to 2; the append after
// the loop adds `b`.
void AppendJsonString(std::string& out, std::string_view text) {
  out += '"';
  std::size_t plain = 0;  // start of the run not yet copied
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c != '"' && c != '\\') continue;
    out.append(text, plain, i - plain);
    plain = i + 1;
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      default:
        out += "\\u00";
        out += kHexDigits[c >> 4];
        out += kHexDigits[c & 0xF];
    }
  }
  out.append(text, plain, text.size() - plain);
  out += '"';
}

void AppendHex(std::string& out, std::string_view bytes) {
  for (unsigned char c : bytes) {
    out += kHexDigits[c >> 4];
    out += kHexDigits[c & 0xF];
  }
}

bool DecodeHex(std::string_view hex, std::string& bytes) {
  if (hex.size() % 2 != 0) return false;
  bytes.clear();
  bytes.reserve(hex.size() / 2);
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    const int high = HexValue(hex[i]), low = HexValue(hex[i + 1]);
    // Pairs before the bad one are already in `bytes`, so its content counts only when the result
    // is true.
    if (high < 0 || low < 0) return false;
    bytes += static_cast<char>(high * 16 + low);
  }
  return true;
}

// The sum depends on the order in which the map yields its keys. The type letter keeps the integer
// 0 and the double 0.0 apart, whose 64 bits are the same.
std::uint64_t Checksum(const PrefStore::ValueMap& values) {
  Fnv fnv;
  for (const auto& [key, value] : values) {
    fnv.Sized(key);
    if (const auto* i = std::get_if<std::int64_t>(&value)) {
      fnv.Byte('i');
      fnv.Word(static_cast<std::uint64_t>(*i));
    } else if (const auto* f = std::get_if<double>(&value)) {
      fnv.Byte('f');
      fnv.Word(std::isnan(*f) ? kCanonicalNanBits : std::bit_cast<std::uint64_t>(*f));
    } else {
      fnv.Byte('s');
      fnv.Sized(std::get<std::string>(value));
    }
  }
  return fnv.value();
}

std::string ChecksumText(std::uint64_t checksum) {
  // Filled from the last digit back, so leading zeros stay: 0xAB gives fourteen zeros and then ab.
  std::string text(16, '0');
  for (int i = 15; i >= 0; --i, checksum >>= 4)
    text[static_cast<std::size_t>(i)] = kHexDigits[checksum & 0xF];
  return text;
}

std::string DescribeKey(std::string_view key) {
  std::string out;
  if (!IsValidUtf8(key)) {
    out = "with bytes ";
    AppendHex(out, key.substr(0, kMaxKeyInMessage / 2));
    if (key.size() > kMaxKeyInMessage / 2) out += "...";
    return out;
  }
  std::size_t cut = key.size();
  if (cut > kMaxKeyInMessage) {
    // A cut inside a character moves back to its first byte: with 47 letters and then a two-byte
    // character, index 48 is a continuation byte and the cut becomes 47.
    cut = kMaxKeyInMessage;
    while (cut > 0 && IsContinuation(static_cast<unsigned char>(key[cut]))) --cut;
  }
  AppendJsonString(out, key.substr(0, cut));
  // The string ends with the closing quote, so the dots go in just before it.
  if (cut < key.size()) out.insert(out.size() - 1, "...");
  return out;
}

}  // namespace freshstand::store_format
