#pragma once
// The component kit's save system: keeps the kit's player record (`Data`) as
// one text document in the progress store under "data_key". The kit's
// components read and change `Instance->Data` directly and call SaveData()
// after each change.
//
// A stored document that cannot be read is kept under "data_key.damaged"
// (the newest damaged copy), the record starts from its defaults and is saved
// at once, and one log line says what was wrong. `Data` always exists once
// Initialize has run.

#include <string_view>

#include "core/instance_slot.hpp"
#include "core/startup/initializable.hpp"
#include "core/startup/player_data.hpp"
#include "platform/world/handle.hpp"

namespace freshstand::Quenholt {

class SaveSystem : public Initializable {
 public:
  // Where an unreadable document is kept for recovery.
  static constexpr std::string_view kDamagedDataKey = "data_key.damaged";

  inline static InstanceSlot<SaveSystem> Instance;

  std::string_view TypeName() const override { return "SaveSystem"; }

  PlayerData Data;

  // Registers as Instance, then loads.
  void Initialize() override;
  void LoadData();
  void SaveData();
};

}  // namespace freshstand::Quenholt
