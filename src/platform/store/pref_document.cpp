// PrefStore::Parse and PrefStore::Serialize: the prefs.json document.
#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/store/pref_store.hpp"
#include "platform/store/store_format.hpp"

namespace freshstand {
namespace {

using nlohmann::json;
using namespace store_format;

// Longest parser message kept in a problem line.
constexpr std::size_t kMaxParserMessage = 200;

// Holds for empty text too, so a zero-length file and one of only JSON whitespace both get the
// plain "the file is empty" problem instead of a parser message.
bool IsBlank(std::string_view text) {
  for (char c : text)
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r') return false;
  return true;
}

// Deepest bracket nesting outside strings (the parser itself copes with deep
// input, but nothing deep is a save and a limit keeps every later step cheap).
int Nesting(std::string_view text) {
  // The text is not parsed yet and may be malformed: stray closers can take depth below zero,
  // while deepest only ever rises. For {"values": [{"key": "a[b"}]} the result is 3, because the
  // bracket inside the string is skipped.
  int depth = 0, deepest = 0;
  bool inString = false, escaped = false;
  for (char c : text) {
    if (inString) {
      // An escaped character never ends the string. In "a\"[" the backslash sets the flag, the
      // quote after it only clears it, and the bracket still counts as string text.
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '{' || c == '[') {
      if (++depth > deepest) deepest = depth;
    } else if (c == '}' || c == ']') {
      --depth;
    }
  }
  return deepest;
}

// The parser's message without its "[json.exception...] " tag, on one
// printable line.
std::string ParserMessage(const char* what) {
  std::string_view text(what);
  if (!text.empty() && text.front() == '[') {
    const auto end = text.find("] ");
    if (end != std::string_view::npos) text.remove_prefix(end + 2);
  }
  std::string out;
  // The cut comes after the tag is removed, so the whole allowance goes to the message itself.
  for (char c : text.substr(0, kMaxParserMessage)) {
    const auto byte = static_cast<unsigned char>(c);
    // Replacement is per byte, so one two-byte UTF-8 character shows as two question marks.
    out += byte >= 0x20 && byte < 0x7F ? c : '?';
  }
  return out;
}

// JSON has no NaN or infinity, so these go out as quoted words that ParseEntry turns back into
// doubles for a "float" member.
void AppendDouble(std::string& out, double value) {
  if (std::isnan(value)) {
    out += "\"nan\"";
    return;
  }
  if (std::isinf(value)) {
    out += value > 0 ? "\"inf\"" : "\"-inf\"";
    return;
  }
  // Shortest text that reads back to the same bits; ".0" keeps it a JSON float.
  char buffer[32];
  // The longest shortest-form double takes 24 characters, such as -2.2250738585072014e-308, so the
  // buffer cannot run out and the error code needs no check.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
  out += text;
  // 3 becomes 3.0, while 0.5 and 1e+30 stay as they are. It matters for negative zero: a bare -0
  // would be read back as the integer 0 and lose its sign.
  if (text.find_first_of(".e") == std::string_view::npos) out += ".0";
}

// The longest value, the lowest 64-bit integer, takes 20 characters with its sign.
void AppendInt(std::string& out, std::int64_t value) {
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, result.ptr);
}

// Reads one entry of "values" into `key` and `value` (moving its strings
// out); false with a reason.
bool ParseEntry(json& entry, std::string& key, PrefStore::Value& value, std::string& problem) {
  if (!entry.is_object()) {
    problem = "not an object";
    return false;
  }
  // An entry needs exactly one key member and one value member, in either order. These flags
  // record which role has been filled.
  bool haveKey = false, haveValue = false;
  for (auto it = entry.begin(); it != entry.end(); ++it) {
    const std::string& name = it.key();
    json& member = it.value();
    const bool isKey = name == "key" || name == "keyBytes";
    const bool isValue = name == "int" || name == "float" || name == "string" || name == "bytes";
    if (!isKey && !isValue) {
      problem = "unknown member " + DescribeKey(name);
      return false;
    }
    // The parsed object holds one member per name, so this catches two names in the same role:
    // "key" with "keyBytes", or {"key": "a", "int": 1, "float": 2}.
    if ((isKey && haveKey) || (isValue && haveValue)) {
      problem = isKey ? "more than one key" : "more than one value";
      return false;
    }
    if (name == "key" || name == "string") {
      if (!member.is_string()) {
        problem = "\"" + name + "\" is not a string";
        return false;
      }
      if (isKey)
        key = std::move(member.get_ref<std::string&>());
      else
        value = std::move(member.get_ref<std::string&>());
    } else if (name == "keyBytes" || name == "bytes") {
      std::string bytes;
      // Decoded bytes end up as an ordinary string, so a value from "bytes" has the same type in
      // the store as one from "string".
      if (!member.is_string() || !DecodeHex(member.get_ref<const std::string&>(), bytes)) {
        problem = "\"" + name + "\" is not a string of hex byte pairs";
        return false;
      }
      if (isKey)
        key = std::move(bytes);
      else
        value = std::move(bytes);
    } else if (name == "int") {
      // The parser marks non-negative whole numbers as unsigned, and is_number_integer is true for
      // those too, so this branch takes the negative ones. The next admits 9223372036854775807 and
      // refuses 9223372036854775808, which would not fit the signed type.
      if (member.is_number_integer() && !member.is_number_unsigned()) {
        value = member.get<std::int64_t>();
      } else if (member.is_number_unsigned() &&
                 member.get<std::uint64_t>() <=
                     static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
        value = static_cast<std::int64_t>(member.get<std::uint64_t>());
      } else {
        problem = "\"int\" is not a whole number in the 64-bit range";
        return false;
      }
    } else {  // float
      if (member.is_number_float()) {
        value = member.get<double>();
      } else if (member.is_number_unsigned()) {
        // Whole numbers are accepted for a float, so "float": 3 reads as 3.0. Beyond 2^53 the
        // conversion may round.
        value = static_cast<double>(member.get<std::uint64_t>());
      } else if (member.is_number_integer()) {
        value = static_cast<double>(member.get<std::int64_t>());
      } else if (member == "nan") {
        value = std::numeric_limits<double>::quiet_NaN();
      } else if (member == "inf" || member == "-inf") {
        value = member == "inf" ? std::numeric_limits<double>::infinity()
                                : -std::numeric_limits<double>::infinity();
      } else {
        problem = "\"float\" is not a number, \"nan\", \"inf\" or \"-inf\"";
        return false;
      }
    }
    haveKey |= isKey;
    haveValue |= isValue;
  }
  if (!haveKey || !haveValue) {
    problem =
        haveKey ? "no value (\"int\", \"float\", \"string\" or \"bytes\")" : "no \"key\" or \"keyBytes\"";
    return false;
  }
  return true;
}

// Works from the outside in: format, version, member names, checksum field, then entries. The
// version is judged before unknown members, so a file from a newer game is reported as newer even
// if it has extra members. The document is not const because ParseEntry moves strings out of it.
bool ReadDocument(json& doc, PrefStore::ValueMap& out, std::string& problem, bool verifyChecksum) {
  if (!doc.is_object()) {
    problem = "not a JSON object";
    return false;
  }
  const auto format = doc.find("format");
  if (format == doc.end() || *format != kFormatName) {
    problem = "not a Freshstand prefs file (\"format\" is not \"" + std::string(kFormatName) + "\")";
    return false;
  }
  const auto version = doc.find("version");
  if (version == doc.end() || !version->is_number_integer()) {
    problem = "\"version\" is missing or not a whole number";
    return false;
  }
  // An unsigned version is compared as unsigned: 18446744073709551615 read as signed would become
  // -1 and slip past the "newer" test.
  if (version->is_number_unsigned() ? version->get<std::uint64_t>() > static_cast<std::uint64_t>(kVersion)
                                    : version->get<std::int64_t>() > kVersion) {
    problem =
        "version " + version->dump() + " is newer than this game reads (" + std::to_string(kVersion) + ")";
    return false;
  }
  // The value is at most kVersion by now, so the signed read cannot wrap. Zero and negative
  // versions end here.
  if (version->get<std::int64_t>() < 1) {
    problem = "unknown version " + version->dump();
    return false;
  }
  for (const auto& [name, member] : doc.items()) {
    // Serialize writes only these four members, so anything else accepted here would be lost at
    // the next save.
    if (name != "format" && name != "version" && name != "checksum" && name != "values") {
      problem = "unknown member " + DescribeKey(name);
      return false;
    }
  }
  const auto checksum = doc.find("checksum");
  if (checksum == doc.end() || !checksum->is_string() ||
      checksum->get_ref<const std::string&>().size() != 16) {
    problem = "\"checksum\" is missing or not 16 hex digits";
    return false;
  }
  const auto list = doc.find("values");
  if (list == doc.end() || !list->is_array()) {
    problem = "\"values\" is missing or not a list";
    return false;
  }
  // Entries collect in a local map, and the caller's map stays as it was unless every check
  // passes.
  PrefStore::ValueMap values;
  std::size_t index = 0;
  for (json& entry : *list) {
    std::string key;
    PrefStore::Value value;
    if (!ParseEntry(entry, key, value, problem)) {
      problem = "values[" + std::to_string(index) + "]: " + problem;
      return false;
    }
    // The writer sorts the keys, so each one normally goes at the end.
    const bool inOrder = values.empty() || values.rbegin()->first < key;
    // Strictly greater than the last key also means not a duplicate, so no lookup is needed. With
    // keys a, c, b the last takes the other branch, as does a repeated c, which is refused there.
    // "key" and "keyBytes" spelling the same bytes count as one key.
    if (inOrder) {
      values.emplace_hint(values.end(), std::move(key), std::move(value));
    } else if (!values.try_emplace(std::move(key), std::move(value)).second) {
      problem = "values[" + std::to_string(index) + "]: the key appears twice";
      return false;
    }
    ++index;
  }
  // The sum is computed from the parsed values, not the file's bytes, so changed spacing or entry
  // order alone does not cause a mismatch.
  if (verifyChecksum && checksum->get_ref<const std::string&>() != ChecksumText(Checksum(values))) {
    problem = "the checksum does not match the values (the file was damaged or edited)";
    return false;
  }
  out.swap(values);
  return true;
}

}  // namespace

// The size, blank and nesting checks run before the parser builds a tree. Failures, including
// thrown ones, come back as false with a problem line.
bool store_format::ParseDocument(std::string_view text, PrefStore::ValueMap& out, std::string& problem,
                                 bool verifyChecksum) {
  try {
    if (text.size() > kMaxDocumentBytes) {
      problem = "the document is more than " + std::to_string(kMaxDocumentBytes) + " bytes";
      return false;
    }
    if (IsBlank(text)) {
      problem = "the file is empty";
      return false;
    }
    if (Nesting(text) > kMaxNesting) {
      problem = "nested more than " + std::to_string(kMaxNesting) + " levels deep";
      return false;
    }
    json doc = json::parse(text.begin(), text.end());
    return ReadDocument(doc, out, problem, verifyChecksum);
  } catch (const json::exception& e) {
    // The library's exceptions derive from std::exception, so this handler must come first for its
    // messages to appear without the general prefix.
    problem = ParserMessage(e.what());
  } catch (const std::exception& e) {
    problem = std::string("cannot be read: ") + ParserMessage(e.what());
  }
  return false;
}

bool PrefStore::Parse(std::string_view text, ValueMap& out, std::string& problem) {
  return store_format::ParseDocument(text, out, problem, true);
}

// The map's key order makes the output repeatable: equal maps give equal text. An entry looks like
// {"key": "coins", "int": 5}.
std::string PrefStore::Serialize(const ValueMap& values) {
  // Room for the entry syntax around each key and value.
  constexpr std::size_t kEntryOverhead = 40;
  // Only a reservation: escapes and hex can need more room, and the string then grows by itself.
  std::size_t estimate = 128;
  for (const auto& [key, value] : values) {
    estimate += key.size() + kEntryOverhead;
    if (const auto* s = std::get_if<std::string>(&value)) estimate += s->size();
  }
  std::string out;
  out.reserve(estimate);
  out += "{\n  \"format\": ";
  AppendJsonString(out, kFormatName);
  out += ",\n  \"version\": ";
  AppendInt(out, kVersion);
  out += ",\n  \"checksum\": \"";
  out += ChecksumText(Checksum(values));
  out += "\",\n  \"values\": [";
  bool first = true;
  for (const auto& [key, value] : values) {
    out += first ? "\n    {" : ",\n    {";
    first = false;
    // JSON text must be UTF-8, so a key with other bytes is written as hex and survives the round
    // trip exactly. String values get the same treatment below.
    if (IsValidUtf8(key)) {
      out += "\"key\": ";
      AppendJsonString(out, key);
    } else {
      out += "\"keyBytes\": \"";
      AppendHex(out, key);
      out += '"';
    }
    if (const auto* i = std::get_if<std::int64_t>(&value)) {
      out += ", \"int\": ";
      AppendInt(out, *i);
    } else if (const auto* f = std::get_if<double>(&value)) {
      out += ", \"float\": ";
      AppendDouble(out, *f);
    } else if (const auto& s = std::get<std::string>(value); IsValidUtf8(s)) {
      out += ", \"string\": ";
      AppendJsonString(out, s);
    } else {
      out += ", \"bytes\": \"";
      AppendHex(out, s);
      out += '"';
    }
    out += '}';
  }
  // With no entries the list closes on the same line, as "values": [].
  out += first ? "]\n}\n" : "\n  ]\n}\n";
  return out;
}

}  // namespace freshstand
