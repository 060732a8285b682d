/*
 * Turns map text or a map file into a LoadResult and, for the Load functions, builds the result
 * into the world's active scene. File reading, JSON parsing and map checking each stop at a
 * failure and pass a message back in `error`. The file variants read the text and then join the
 * string variants, so both take the same path through MapParser. Building comes last and is
 * skipped after a failure, so the world is not touched by a map that did not parse.
 */
#include "platform/maps/map_loader.hpp"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/log/printable.hpp"
#include "platform/maps/map_parser.hpp"
#include "platform/world/world.hpp"

namespace freshstand {

namespace {
// Map files are small text; anything this large is not one (and is not read into memory).
constexpr std::uintmax_t kMaxFileBytes = 64u << 20;

// nlohmann counts bytes from 1 and points at the last one it read.
std::string LineColumn(std::string_view text, std::size_t byte) {
  // Turns the 1-based count into an index and keeps it within the text, as an error at the end may
  // point past it. For "{\n  x" and byte 5 the index is 4, the line starts at 2, and the result is
  // "2:3". Columns count bytes, not characters.
  const std::size_t at = std::min(byte == 0 ? 0 : byte - 1, text.size());
  std::size_t line = 1;
  std::size_t lineStart = 0;
  for (std::size_t i = 0; i < at; ++i) {
    if (text[i] == '\n') {
      ++line;
      lineStart = i + 1;
    }
  }
  return std::to_string(line) + ":" + std::to_string(at - lineStart + 1);
}

// "... syntax error while parsing object key - unexpected '}'; expected string literal"
// becomes "unexpected '}'; expected string literal", with what was read escaped.
std::string SyntaxReason(std::string_view what) {
  // The dash is tried first because the text before it can contain ": " as well. With neither
  // separator the whole message is kept.
  if (const auto dash = what.find(" - "); dash != std::string_view::npos) {
    what = what.substr(dash + 3);
  } else if (const auto colon = what.find(": "); colon != std::string_view::npos) {
    what = what.substr(colon + 2);
  }
  return PrintableParserMessage(what);
}

// A failed result passes through unchanged. Otherwise the raw root pointers are wrapped in handles
// for the caller.
LoadResult Build(LoadResult parsed, World& world) {
  if (!parsed.ok) return parsed;
  for (Entity* root : parsed.map->Build(world, world.activeScene())) parsed.roots.emplace_back(root);
  return parsed;
}
}  // namespace

bool ParseJsonText(std::string_view text, const std::string& fileName, Json& out, std::string& error) {
  try {
    out = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/true, /*ignore_comments=*/true);
    return true;
  } catch (const Json::parse_error& e) {
    // This handler must stand before the general one: parse_error derives from Json::exception,
    // and it alone carries the byte position. `out` is not assigned when parsing throws.
    error = fileName + ":" + LineColumn(text, e.byte) + ": syntax error: " + SyntaxReason(e.what());
  } catch (const Json::exception& e) {  // e.g. a number too large for a double
    error = fileName + ": syntax error: " + SyntaxReason(e.what());
  }
  return false;
}

bool ReadTextFile(const std::filesystem::path& file, const std::string& displayName, std::string& text,
                  std::string& error) {
  // The error_code overloads report failures through `ec` instead of throwing.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    error = displayName + ": cannot read the file (" +
            (std::filesystem::exists(file, ec) ? "not a regular file" : "no such file") + ")";
    return false;
  }
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  // Tested before reading, so an oversized file costs no memory; exactly 64 MiB still passes.
  if (ec || size > kMaxFileBytes) {
    error = displayName + ": cannot read the file (" + (ec ? ec.message() : "larger than 64 MiB") + ")";
    return false;
  }
  std::ifstream in(file, std::ios::binary);
  std::ostringstream contents;
  contents << in.rdbuf();
  // Tests `in`, not `contents`: inserting an empty file's buffer sets failbit on `contents`, yet
  // an empty file is a valid read and gives empty text.
  if (!in.good() && !in.eof()) {
    error = displayName + ": cannot read the file";
    return false;
  }
  text = std::move(contents).str();
  return true;
}

LoadResult ParseMapString(std::string_view text, const std::string& fileName, const TypeRegistry& registry,
                          const std::filesystem::path& usesDir) {
  MapParser parser(registry);
  // Without `usesDir`, "maps/juice.json" gives "maps".
  const std::filesystem::path dir = usesDir.empty() ? std::filesystem::path(fileName).parent_path() : usesDir;
  LoadResult result;
  result.map = parser.Parse(text, fileName, dir);
  result.ok = result.map != nullptr;
  result.error = parser.error();
  return result;
}

LoadResult ParseMapFile(const std::filesystem::path& file, const TypeRegistry& registry) {
  // Forward slashes on every platform keep messages alike.
  const std::string display = file.generic_string();
  std::string text;
  LoadResult result;
  if (!ReadTextFile(file, display, text, result.error)) return result;
  return ParseMapString(text, display, registry, file.parent_path());
}

LoadResult LoadMapFromString(std::string_view text, const std::string& fileName, World& world,
                             const TypeRegistry& registry, const std::filesystem::path& usesDir) {
  return Build(ParseMapString(text, fileName, registry, usesDir), world);
}

LoadResult LoadMapFile(const std::filesystem::path& file, World& world, const TypeRegistry& registry) {
  return Build(ParseMapFile(file, registry), world);
}

}  // namespace freshstand
