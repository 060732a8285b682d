#pragma once
// Text from files and the command line, made safe to print on a terminal.

#include <string>
#include <string_view>

namespace freshstand {

// `text` with every byte that is not part of printable UTF-8 written as
// `\xHH`: control characters (a terminal escape sequence starts with \x1b),
// DEL, C1 controls and bytes that are not valid UTF-8. Printable text is
// unchanged, so escaping twice changes nothing.
std::string Printable(std::string_view text);

// A JSON parser's message made printable. nlohmann quotes what it read with
// control characters as "<U+001B>" and other bytes raw; both become `\xHH`.
std::string PrintableParserMessage(std::string_view message);

}  // namespace freshstand
