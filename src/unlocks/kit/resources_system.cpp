/*
 * Keeps the resource counts in the save record and pushes them to the counters on screen.
 * Initialize publishes the instance and sizes the saved array; Start copies in the test counts, if
 * any, and draws the counters. Later changes go through AddResourceCount, which TryToBuy also
 * uses, so clamping, saving and redrawing happen in one place.
 */
#include "unlocks/kit/resources_system.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "core/startup/save_system.hpp"
#include "platform/log/log.hpp"
#include "player/kit_settings.hpp"

namespace freshstand::Quenholt {

namespace {
std::size_t Slot(ResourcesSystem::ResourceType type) { return static_cast<std::size_t>(type); }
}  // namespace

// Null while there is no save system, so callers test the result before touching the counts.
PlayerData* ResourcesSystem::Data() {
  SaveSystem* save = SaveSystem::Instance.get();
  return save ? &save->Data : nullptr;
}

void ResourcesSystem::Save() {
  if (SaveSystem* save = SaveSystem::Instance.get()) save->SaveData();
}

void ResourcesSystem::Initialize() {
  Instance = this;
  PlayerData* data = Data();
  if (!data) {
    Log::Error("Resources System: the kit's save system is not initialised; counts are not kept");
    return;
  }
  if (data->ResourcesCounts.size() < _resources.size()) {
    // This gives one zero per setting, but the array is indexed by the kind's number, so the other
    // methods still check a slot against its size.
    data->ResourcesCounts.assign(_resources.size(), 0);
    Save();
  }
}

void ResourcesSystem::Start() {
  if (_resources.empty() && Settings::ShowWarnings)
    Log::Error("Resources System: resources settings is empty.");
  PlayerData* data = Data();
  for (std::size_t i = 0; i < _resources.size(); ++i) {
    const ResourceType type = _resources[i].Type;
    // Test counts follow the order of the settings: the value at i goes to the slot of setting i's
    // kind. A setting without a test value keeps its saved count.
    if (_testMode && data && i < _testResourcesCounts.size()) {
      if (data->ResourcesCounts.size() <= Slot(type)) data->ResourcesCounts.resize(Slot(type) + 1, 0);
      data->ResourcesCounts[Slot(type)] = _testResourcesCounts[i];
      Save();
    }
    if (ResourceCounter* counter = _resources[i].Counter.get()) counter->SetValue(GetResourceCount(type));
  }
}

int ResourcesSystem::GetResourceCount(ResourceType type) const {
  const PlayerData* data = Data();
  if (!data || Slot(type) >= data->ResourcesCounts.size()) return 0;
  return data->ResourcesCounts[Slot(type)];
}

void ResourcesSystem::AddResourceCount(ResourceType type, int value) {
  PlayerData* data = Data();
  if (!data) return;
  // A kind the settings gave no slot gets one rather than a write past the array.
  if (data->ResourcesCounts.size() <= Slot(type)) data->ResourcesCounts.resize(Slot(type) + 1, 0);
  int& count = data->ResourcesCounts[Slot(type)];
  // Summed in 64 bits so that it cannot overflow before the clamp: 30 plus -50 gives -20 and is
  // stored as 0.
  const std::int64_t sum = static_cast<std::int64_t>(count) + value;
  count = static_cast<int>(std::clamp<std::int64_t>(sum, 0, std::numeric_limits<int>::max()));
  Save();
  ShowCount(type);
}

bool ResourcesSystem::TryToBuy(ResourceType type, int price, const std::function<void()>& onComplete) {
  // A count equal to the price is enough: 5 held at a price of 5 leaves 0. The spend is saved
  // before onComplete runs.
  if (GetResourceCount(type) < price) return false;
  AddResourceCount(type, -price);
  if (onComplete) onComplete();
  return true;
}

void ResourcesSystem::ShowCount(ResourceType type) {
  for (const ResourceSettings& setting : _resources) {
    if (setting.Type != type) continue;
    if (ResourceCounter* counter = setting.Counter.get()) counter->SetValue(GetResourceCount(type));
    return;
  }
}

}  // namespace freshstand::Quenholt
