/*
 * Loads the kit's record from the progress store and writes it back as text. Loading replaces a
 * missing or unreadable document with a freshly saved default record.
 */
#include "core/startup/save_system.hpp"

#include <string>

#include "core/global_data.hpp"
#include "platform/log/log.hpp"

namespace freshstand::Quenholt {

void SaveSystem::Initialize() {
  Instance = this;
  LoadData();
}

void SaveSystem::LoadData() {
  PrefStore& store = GlobalData::Store();
  if (!store.HasKey(GlobalDataKeys::kDataKey)) {
    Data = PlayerData{};
    SaveData();
    return;
  }
  const std::string text = store.GetString(GlobalDataKeys::kDataKey);
  std::string problem;
  if (PlayerDataFromText(text, Data, problem)) return;

  // Copied aside before SaveData overwrites the key it came from, so the store holds the text at
  // each step.
  store.SetString(kDamagedDataKey, text);
  Data = PlayerData{};
  SaveData();
  Log::Error("SaveSystem: stored \"" + std::string(GlobalDataKeys::kDataKey) + "\": " + problem +
             "; kept it as \"" + std::string(kDamagedDataKey) + "\" and started the kit's record afresh");
}

void SaveSystem::SaveData() {
  GlobalData::Store().SetString(GlobalDataKeys::kDataKey, PlayerDataToText(Data));
}

}  // namespace freshstand::Quenholt
