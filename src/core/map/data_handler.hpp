#pragma once
// Which template makes an item of each kind, for the stations that create
// items (machines, the package table, tables' garbage, counters restoring
// their stock, trees, the washing machine). One per map; the first created
// while no live one is registered becomes `Instance`.
//
// `Items` comes from the map's data. The table `ItemsData` is built from it in
// order when the component wakes, so that every other component can ask from
// its own Start on. Each kind may appear once: a repeated kind stops the
// building there (one log line) and the entries from it on are not added.

#include <map>
#include <string_view>
#include <vector>

#include "core/helper_enums.hpp"
#include "core/helper_records.hpp"
#include "core/instance_slot.hpp"
#include "core/object_template.hpp"
#include "platform/world/component.hpp"
#include "platform/world/handle.hpp"

namespace freshstand {

class DataHandler : public Component {
 public:
  inline static InstanceSlot<DataHandler> Instance;

  std::string_view TypeName() const override { return "DataHandler"; }

  std::vector<Helper::ItemData> Items;
  std::map<Helper::ItemType, ObjectTemplate> ItemsData;

  // The template configured for that kind; an empty template when there is none.
  ObjectTemplate GetObjectAgainstType(Helper::ItemType type) const;

  void Awake() override;

 private:
  void BuildItemsData();
};

}  // namespace freshstand
