/*
 * Splits marked-up text into runs of one colour and holds two smaller decoders, for colour values
 * and for UTF-8. Parser walks the text byte by byte and tries a tag at each '<'; whatever is no
 * tag goes through Emit, which colours it from the top of a stack, or with the base colour when
 * the stack is empty. Tags get their colours from ParseColour, which sends values led by '#' to
 * ParseHex and looks the rest up in the name table.
 */
#include "platform/hud/rich_text.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <utility>

namespace freshstand {

namespace {

struct NamedColour {
  std::string_view name;
  std::uint32_t rgb;
};

// The usual rich-text colour names and their values.
constexpr std::array<NamedColour, 23> kNamedColours{{
    {"aqua", 0x00FFFF},    {"black", 0x000000},    {"blue", 0x0000FF},      {"brown", 0xA52A2A},
    {"cyan", 0x00FFFF},    {"darkblue", 0x0000A0}, {"fuchsia", 0xFF00FF},   {"green", 0x008000},
    {"grey", 0x808080},    {"gray", 0x808080},     {"lightblue", 0xADD8E6}, {"lime", 0x00FF00},
    {"magenta", 0xFF00FF}, {"maroon", 0x800000},   {"navy", 0x000080},      {"olive", 0x808000},
    {"orange", 0xFFA500},  {"purple", 0x800080},   {"red", 0xFF0000},       {"silver", 0xC0C0C0},
    {"teal", 0x008080},    {"white", 0xFFFFFF},    {"yellow", 0xFFFF00},
}};

// The sizes are compared first, so std::equal cannot read past the end of b. The casts matter
// because std::tolower is undefined for negative values, which a plain char can hold.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<Colour> ParseHex(std::string_view digits) {
  const bool shortForm = digits.size() == 3 || digits.size() == 4;
  if (!shortForm && digits.size() != 6 && digits.size() != 8) return std::nullopt;
  const std::size_t per = shortForm ? 1 : 2;
  // Alpha starts at 1, so the forms with three channels come out opaque.
  std::array<float, 4> channels{0.f, 0.f, 0.f, 1.f};
  for (std::size_t c = 0; c * per < digits.size(); ++c) {
    int value = 0;
    for (std::size_t k = 0; k < per; ++k) {
      const int d = HexDigit(digits[c * per + k]);
      if (d < 0) return std::nullopt;
      value = value * 16 + d;
    }
    // 17 is 0x11, so it doubles the digit: 8 becomes 136, which is 0x88.
    if (shortForm) value *= 17;  // #F80 means #FF8800
    channels[c] = static_cast<float>(value) / 255.f;
  }
  return Colour{channels[0], channels[1], channels[2], channels[3]};
}

class Parser {
 public:
  Parser(std::string_view text, Colour base) : text_(text), base_(base) {}

  std::vector<TextRun> Run() {
    std::size_t i = 0;
    while (i < text_.size()) {
      // On success TryTag has already moved i past the tag. On failure only the '<' is shown and
      // the scan goes on at the next byte, so in "<x <b>" the inner tag is still recognised.
      if (text_[i] == '<' && TryTag(i)) continue;
      Emit(text_.substr(i, 1));
      ++i;
    }
    // A member is not moved implicitly on return; the explicit move saves a copy but empties
    // runs_, so a Parser serves for one Run.
    return std::move(runs_);
  }

 private:
  // Consumes a recognised tag at `i` and returns true; leaves `i` for anything else.
  bool TryTag(std::size_t& i) {
    const std::size_t close = text_.find('>', i + 1);
    if (close == std::string_view::npos) return false;
    const std::string_view body = text_.substr(i + 1, close - i - 1);
    if (EqualsIgnoreCase(body, "/color")) {
      if (!stack_.empty()) stack_.pop_back();  // a stray closing tag is dropped
    } else if (EqualsIgnoreCase(body, "b") || EqualsIgnoreCase(body, "/b") || EqualsIgnoreCase(body, "i") ||
               EqualsIgnoreCase(body, "/i")) {
      // Accepted, nothing to do.
    } else if (body.size() > 6 && EqualsIgnoreCase(body.substr(0, 6), "color=")) {
      std::string_view value = body.substr(6);
      // The size test keeps a lone quote from counting as both the opening and the closing one.
      if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
          value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
      }
      const std::optional<Colour> colour = ParseColour(value);
      if (!colour) return false;
      // The factor is the base alpha, not that of the enclosing tag, so nested tags do not fade
      // each other. With a base alpha of 0.5, #FF000080 gets 128 / 255 * 0.5, about 0.25.
      stack_.push_back({colour->x, colour->y, colour->z, colour->w * base_.w});
    } else {
      return false;
    }
    i = close + 1;
    return true;
  }

  void Emit(std::string_view piece) {
    const Colour colour = stack_.empty() ? base_ : stack_.back();
    // Merging compares colours, not tags: "a<color=red></color>b" gives the single run "ab". It
    // also keeps the bytes of a multi-byte character together, though they arrive one by one.
    if (!runs_.empty() && runs_.back().colour == colour) {
      runs_.back().text.append(piece);
    } else {
      runs_.push_back({std::string(piece), colour});
    }
  }

  std::string_view text_;
  Colour base_;
  std::vector<Colour> stack_;
  std::vector<TextRun> runs_;
};

}  // namespace

std::vector<TextRun> ParseRichText(std::string_view text, Colour base) { return Parser(text, base).Run(); }

std::optional<Colour> ParseColour(std::string_view value) {
  if (!value.empty() && value.front() == '#') return ParseHex(value.substr(1));
  for (const NamedColour& named : kNamedColours) {
    if (EqualsIgnoreCase(named.name, value)) return Rgb(named.rgb);
  }
  return std::nullopt;
}

// The caller keeps index below text.size(), as the lead byte is read before any check.
char32_t NextCodePoint(std::string_view text, std::size_t& index) {
  constexpr char32_t kReplacement = 0xFFFD;
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(index);
  int extra = 0;
  char32_t cp = 0;
  if (lead < 0x80) {
    ++index;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    extra = 1;
    cp = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2;
    cp = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3;
    cp = lead & 0x07;
  } else {
    ++index;
    return kReplacement;
  }
  if (index + static_cast<std::size_t>(extra) >= text.size()) {  // cut off at the end
    ++index;
    return kReplacement;
  }
  for (int k = 1; k <= extra; ++k) {
    const unsigned char next = byte(index + static_cast<std::size_t>(k));
    // Only the lead byte is skipped, so the byte that broke the sequence is decoded afresh by the
    // next call: 0xC3 followed by 'A' gives U+FFFD, then 'A'.
    if ((next & 0xC0) != 0x80) {
      ++index;
      return kReplacement;
    }
    // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC, the euro
    // sign.
    cp = (cp << 6) | (next & 0x3F);
  }
  index += static_cast<std::size_t>(extra) + 1;
  return cp;
}

}  // namespace freshstand
