/*
 * Turns the configured item list into a lookup table at wake and answers every template query from
 * that table, so a later change to Items shows only after the table is built again.
 */
#include "core/map/data_handler.hpp"

#include <string>

#include "platform/log/log.hpp"
#include "platform/world/entity.hpp"

namespace freshstand {

void DataHandler::Awake() {
  if (!Instance) Instance = this;
  BuildItemsData();
}

void DataHandler::BuildItemsData() {
  ItemsData.clear();
  for (std::size_t i = 0; i < Items.size(); ++i) {
    const Helper::ItemData& item = Items[i];
    // emplace keeps an existing key, so the first entry of a kind wins.
    if (!ItemsData.emplace(item.Type, item.TypePrefsb).second) {
      Log::Warning("DataHandler: " + entity().Path() + ": Items[" + std::to_string(i) + "]: kind " +
                   std::string(EnumName(item.Type)) +
                   " is listed twice; it and the entries after it are ignored");
      return;
    }
  }
}

ObjectTemplate DataHandler::GetObjectAgainstType(Helper::ItemType type) const {
  const auto it = ItemsData.find(type);
  return it == ItemsData.end() ? ObjectTemplate{} : it->second;
}

}  // namespace freshstand
