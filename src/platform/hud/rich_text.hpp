#pragma once
// Rich text as HUD texts write it: "<color=green>3</color> / 8".
//
//   <color=#RRGGBB>, <color=#RRGGBBAA>, <color=#RGB>, <color=name>   start a colour
//   </color>                                                         end the innermost one
//   <b> </b> <i> </i>                                                accepted and ignored
//                                                                    (the font is bold already)
//
// Colours nest; an unclosed colour runs to the end; a stray </color> is
// dropped; anything else in angle brackets (a malformed or unknown tag) is
// shown as written. Names: aqua, black, blue, brown, cyan, darkblue, fuchsia,
// green, grey, gray, lightblue, lime, magenta, maroon, navy, olive, orange,
// purple, red, silver, teal, white, yellow (any letter case).

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/hud/hud_types.hpp"

namespace freshstand {

struct TextRun {
  std::string text;
  Colour colour;
  bool operator==(const TextRun&) const = default;
};

// Neighbouring runs of one colour are merged; empty runs are left out. A
// tag's alpha is multiplied by the base colour's, so fading a text fades its
// coloured spans too.
std::vector<TextRun> ParseRichText(std::string_view text, Colour base);

// "#RRGGBB", "#RRGGBBAA", "#RGB", "#RGBA" or a colour name; nullopt otherwise.
std::optional<Colour> ParseColour(std::string_view value);

// Decodes the code point at `index` and moves past it. A malformed byte reads
// as U+FFFD and advances by one, so broken text still draws.
char32_t NextCodePoint(std::string_view text, std::size_t& index);

}  // namespace freshstand
