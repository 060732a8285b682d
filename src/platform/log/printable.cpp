/*
 * Escapes text for display in one pass: Printable copies ASCII and whole UTF-8 sequences and
 * writes the rest as hex bytes, with Utf8Length deciding what counts as a sequence.
 * PrintableParserMessage first turns the parser's own notation back into raw bytes, so that both
 * kinds of text end up escaped alike.
 */
#include "platform/log/printable.hpp"

#include <charconv>
#include <cstdint>

namespace freshstand {
namespace {

// Length of the valid UTF-8 sequence starting at `at` (strict: no overlong
// forms, no surrogates, nothing above U+10FFFF), or 0.
std::size_t Utf8Length(std::string_view s, std::size_t at, std::uint32_t& codePoint) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char lead = byte(at);
  std::size_t length = 0;
  std::uint32_t minimum = 0;
  // 0xc0 and 0xc1 could only start overlong forms of ASCII, and leads above 0xf4 only code points
  // past U+10FFFF.
  if (lead >= 0xc2 && lead <= 0xdf) {
    length = 2, minimum = 0x80, codePoint = lead & 0x1fu;
  } else if (lead >= 0xe0 && lead <= 0xef) {
    length = 3, minimum = 0x800, codePoint = lead & 0x0fu;
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    length = 4, minimum = 0x10000, codePoint = lead & 0x07u;
  } else {
    return 0;
  }
  if (at + length > s.size()) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xc0u) != 0x80u) return 0;
    codePoint = (codePoint << 6) | (byte(at + i) & 0x3fu);
  }
  // The minimum catches the remaining overlong forms: e0 9f bf decodes to 0x7ff, which is below
  // 0x800 and fits in two bytes.
  if (codePoint < minimum || codePoint > 0x10ffff || (codePoint >= 0xd800 && codePoint <= 0xdfff)) return 0;
  return length;
}

void AppendEscaped(std::string& out, unsigned char byte) {
  constexpr char kHex[] = "0123456789abcdef";
  out += "\\x";
  out += kHex[byte >> 4];
  out += kHex[byte & 0xfu];
}

}  // namespace

std::string Printable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x80) {
      if (byte < 0x20 || byte == 0x7f) {
        AppendEscaped(out, byte);
      } else {
        out += static_cast<char>(byte);
      }
      ++i;
      continue;
    }
    std::uint32_t codePoint = 0;
    const std::size_t length = Utf8Length(text, i, codePoint);
    // C1 controls are valid UTF-8, so they need their own test, and both their bytes are escaped:
    // U+009B becomes \xc2\x9b. After an invalid byte the scan moves on by one, so a good character
    // right behind it survives.
    if (length == 0 || (codePoint >= 0x80 && codePoint <= 0x9f)) {
      const std::size_t bad = length == 0 ? 1 : length;
      for (std::size_t k = 0; k < bad; ++k) AppendEscaped(out, static_cast<unsigned char>(text[i + k]));
      i += bad;
      continue;
    }
    out.append(text.substr(i, length));
    i += length;
  }
  return out;
}

std::string PrintableParserMessage(std::string_view message) {
  constexpr std::string_view kControl = "<U+00";
  std::string raw;
  for (std::size_t i = 0; i < message.size(); ++i) {
    // The notation is 8 characters long, with the hex digits at offsets 5 and 6 and '>' at 7. The
    // index therefore moves by 7 below and the loop adds the last step.
    if (message.substr(i, kControl.size()) == kControl && i + 8 <= message.size() && message[i + 7] == '>') {
      const std::string_view hex = message.substr(i + 5, 2);
      unsigned value = 0;
      const auto [end, ec] = std::from_chars(hex.data(), hex.data() + hex.size(), value, 16);
      // Both digits must be consumed: from_chars would accept the "1" of "1G", and such text has
      // to stay as it is.
      if (ec == std::errc() && end == hex.data() + hex.size()) {
        raw += static_cast<char>(value);
        i += 7;
        continue;
      }
    }
    raw += message[i];
  }
  return Printable(raw);
}

}  // namespace freshstand
