/*
 * Converts the player record to JSON text and back. Reading parses the whole text, then passes
 * each known member through small typed readers that share one `problem` string. A reader returns
 * false at its first mismatch and its callers pass that straight up, so `problem` describes the
 * first fault found. The values collect in a local record that replaces the caller's only when
 * everything has been read.
 */
#include "core/startup/player_data.hpp"

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <utility>

namespace freshstand::Quenholt {

namespace {

using Json = nlohmann::ordered_json;
using Ravelin::Scripts::Components::UnlockableItemData;
using Ravelin::Scripts::Components::UpgradableItemData;

// Names a found value for an error message: arrays and objects only by kind, which keeps the
// message short, and scalars as JSON text, so that the string "5" and the number 5 look different.
std::string Describe(const Json& value) {
  if (value.is_string()) return value.dump();
  if (value.is_array()) return "an array";
  if (value.is_object()) return "an object";
  return value.dump();
}

// The result is always false, so a reader can record the problem and give up in one statement.
bool Fail(std::string& problem, const std::string& place, std::string_view expected, const Json& found) {
  problem = place + ": expected " + std::string(expected) + ", got " + Describe(found);
  return false;
}

bool ReadBool(const Json& value, const std::string& place, bool& out, std::string& problem) {
  if (!value.is_boolean()) return Fail(problem, place, "true or false", value);
  out = value.get<bool>();
  return true;
}

bool ReadInt(const Json& value, const std::string& place, int& out, std::string& problem) {
  // A number written as 2.0 is a float to the library and is refused, and so is an integer too
  // large for 64 bits, which the parser stores as a float.
  if (!value.is_number_integer()) return Fail(problem, place, "an integer", value);
  // The parser keeps non-negative integers as unsigned and negative ones as signed, so each kind
  // is compared in its own type. 4294967296 is refused here; a plain cast to a 32-bit int would
  // turn it into 0.
  const bool fits =
      value.is_number_unsigned()
          ? value.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())
          : value.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                value.get<std::int64_t>() <= std::numeric_limits<int>::max();
  if (!fits) return Fail(problem, place, "an integer within the int range", value);
  out = static_cast<int>(value.get<std::int64_t>());
  return true;
}

// Reads an array member with `element` for each entry; absent members stay empty.
template <class T, class ReadElement>
bool ReadList(const Json& doc, const char* name, std::vector<T>& out, std::string& problem,
              ReadElement element) {
  const auto it = doc.find(name);
  // A null list counts as absent, unlike a null flag or number, which its reader refuses.
  if (it == doc.end() || it->is_null()) return true;
  if (!it->is_array()) return Fail(problem, name, "an array", *it);
  for (std::size_t i = 0; i < it->size(); ++i) {
    T value{};
    if (!element((*it)[i], std::string(name) + "[" + std::to_string(i) + "]", value)) return false;
    out.push_back(value);
  }
  return true;
}

}  // namespace

std::string PlayerDataToText(const PlayerData& data) {
  // The ordered JSON type keeps insertion order, so the order of these assignments is the member
  // order of the stored text.
  Json doc = Json::object();
  doc["Sounds"] = data.Sounds;
  doc["Vibration"] = data.Vibration;
  doc["ResourcesCounts"] = data.ResourcesCounts;
  Json unlockable = Json::array();
  for (const UnlockableItemData& item : data.UnlockableItemsData) {
    unlockable.push_back(Json{{"Id", item.Id}, {"IsUnlocked", item.IsUnlocked}});
  }
  doc["UnlockableItemsData"] = std::move(unlockable);
  Json upgradable = Json::array();
  for (const UpgradableItemData& item : data.UpgradableItemsData) {
    upgradable.push_back(Json{{"Id", item.Id}, {"UpgradeLevel", item.UpgradeLevel}});
  }
  doc["UpgradableItemsData"] = std::move(upgradable);
  return doc.dump();
}

bool PlayerDataFromText(std::string_view text, PlayerData& out, std::string& problem) {
  Json doc;
  try {
    doc = Json::parse(text);
  } catch (const Json::parse_error& e) {
    // Drop the library's "[json.exception.parse_error.101] " prefix; the rest says where and what.
    const std::string what = e.what();
    const auto end = what.find("] ");
    problem = end == std::string::npos ? what : what.substr(end + 2);
    return false;
  }
  // Text such as 5 or [] is valid JSON and parses, so the kind is checked before members are
  // looked up.
  if (!doc.is_object()) return Fail(problem, "document", "an object", doc);

  // Starts from the defaults and not from `out`, so a member absent from the text does not keep
  // the value the caller held.
  PlayerData data;
  if (const auto it = doc.find("Sounds"); it != doc.end() && !ReadBool(*it, "Sounds", data.Sounds, problem)) {
    return false;
  }
  if (const auto it = doc.find("Vibration");
      it != doc.end() && !ReadBool(*it, "Vibration", data.Vibration, problem)) {
    return false;
  }
  const auto readCount = [&](const Json& value, const std::string& place, int& count) {
    return ReadInt(value, place, count, problem);
  };
  if (!ReadList(doc, "ResourcesCounts", data.ResourcesCounts, problem, readCount)) return false;

  const auto readUnlockable = [&](const Json& value, const std::string& place, UnlockableItemData& item) {
    if (!value.is_object()) return Fail(problem, place, "an object", value);
    if (const auto id = value.find("Id");
        id != value.end() && !ReadInt(*id, place + ".Id", item.Id, problem)) {
      return false;
    }
    const auto flag = value.find("IsUnlocked");
    // An entry may lack either member: {"Id":3} reads as item 3, still locked.
    return flag == value.end() || ReadBool(*flag, place + ".IsUnlocked", item.IsUnlocked, problem);
  };
  if (!ReadList(doc, "UnlockableItemsData", data.UnlockableItemsData, problem, readUnlockable)) return false;

  const auto readUpgradable = [&](const Json& value, const std::string& place, UpgradableItemData& item) {
    if (!value.is_object()) return Fail(problem, place, "an object", value);
    if (const auto id = value.find("Id");
        id != value.end() && !ReadInt(*id, place + ".Id", item.Id, problem)) {
      return false;
    }
    const auto level = value.find("UpgradeLevel");
    return level == value.end() || ReadInt(*level, place + ".UpgradeLevel", item.UpgradeLevel, problem);
  };
  if (!ReadList(doc, "UpgradableItemsData", data.UpgradableItemsData, problem, readUpgradable)) return false;

  out = std::move(data);
  return true;
}

}  // namespace freshstand::Quenholt
