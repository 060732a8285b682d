/*
 * Keeps the window's size between runs as a small JSON file in the data folder. Reading tells a
 * missing file, which is no problem, from one whose content is refused, which yields a message.
 * Writing goes through a temporary file that is renamed over the old one, and both directions
 * share the same format name and version.
 */
#include "app/window_memory.hpp"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

#include "app/options.hpp"

namespace freshstand {
namespace {

// Both values are written to the file and compared on reading, so raising the version makes files
// from earlier runs be refused.
constexpr const char* kFormat = "freshstand-window";
constexpr int kVersion = 1;

// A number with a decimal point, even 720.0, is not an integer to the JSON library and is refused.
bool ValidSide(const nlohmann::json& v) {
  return v.is_number_integer() && v.get<long long>() >= kMinWindowSide &&
         v.get<long long>() <= kMaxWindowSide;
}

}  // namespace

std::optional<glm::ivec2> ReadWindowMemory(const std::filesystem::path& dataDir, std::string& problem) {
  const std::filesystem::path file = dataDir / kWindowMemoryFile;
  std::ifstream in(file, std::ios::binary);
  // No file, as on a first run: `problem` is left untouched, which is how the caller knows there
  // is nothing to report.
  if (!in) return std::nullopt;
  std::stringstream text;
  text << in.rdbuf();
  // The false turns exceptions off, so broken JSON arrives as a discarded value.
  const nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
  const std::string where = file.string() + ": ";
  if (doc.is_discarded() || !doc.is_object()) {
    problem = where + "not a JSON object; the window opens at its default size";
    return std::nullopt;
  }
  if (doc.value("format", "") != kFormat || doc.value("version", 0) != kVersion) {
    problem = where + "not a window size of format " + kFormat + " version " + std::to_string(kVersion) +
              "; the window opens at its default size";
    return std::nullopt;
  }
  for (const char* key : {"width", "height"}) {
    // contains must come first: reading a missing key from a const object is undefined.
    if (!doc.contains(key) || !ValidSide(doc[key])) {
      problem = where + "\"" + key + "\" must be a whole number from " + std::to_string(kMinWindowSide) +
                " to " + std::to_string(kMaxWindowSide) + "; the window opens at its default size";
      return std::nullopt;
    }
  }
  return glm::ivec2(doc["width"].get<int>(), doc["height"].get<int>());
}

// Does not check `size` itself. ReadWindowMemory refuses sides outside 64 to 8192, so the caller
// has to stay within them.
bool WriteWindowMemory(const std::filesystem::path& dataDir, glm::ivec2 size, std::string& error) {
  const std::filesystem::path file = dataDir / kWindowMemoryFile;
  std::filesystem::path temp = file;
  // The temporary file sits in the same folder, so the rename stays on one file system.
  temp += ".tmp";
  const nlohmann::json doc = {
      {"format", kFormat}, {"version", kVersion}, {"width", size.x}, {"height", size.y}};
  // A first short run can close before the store has made the folder.
  std::error_code made;
  // A failure here is not reported on its own; it shows when the file below cannot be opened.
  std::filesystem::create_directories(dataDir, made);
  {
    // The enclosing block closes the stream, and so flushes it, before the rename.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (out) out << doc.dump(2) << '\n';
    if (!out) {
      error = temp.string() + ": cannot write the window's size";
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, file, ec);
  if (ec) {
    error = file.string() + ": cannot replace the window's size: " + ec.message();
    // Reusing `ec` is fine only because the message has already been built from it.
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}

}  // namespace freshstand
