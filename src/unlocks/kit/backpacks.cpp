/*
 * Shows a count by switching ready-made models on and off instead of creating one per item. Both
 * classes fill _spawnedItems in display order, and a model is active when its index is below
 * _itemsCount. Backpack builds its columns once in Start, while SpecialBackpack rebuilds its
 * models whenever the kind changes and takes its capacity from the number of spawn points.
 */
#include "unlocks/kit/backpacks.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "platform/log/log.hpp"
#include "platform/world/entity.hpp"
#include "platform/world/world.hpp"
#include "player/kit_settings.hpp"

namespace freshstand::Quenholt {

namespace {

// Adds in 64 bits so that a huge count cannot overflow before the clamp: 3 plus 4 with a high of 5
// gives 5.
int ClampedSum(int a, int b, int high) {
  const std::int64_t sum = static_cast<std::int64_t>(a) + b;
  return static_cast<int>(std::clamp<std::int64_t>(sum, 0, high));
}

}  // namespace

// ---------------------------------------------------------------- Backpack

int Backpack::MaxItemsCount() const {
  // A negative column height counts as 0, and the product is capped at the largest int.
  const std::int64_t total = static_cast<std::int64_t>(std::max(_maxItemsPerColumn, 0)) * _columns.size();
  return static_cast<int>(std::min<std::int64_t>(total, std::numeric_limits<int>::max()));
}

void Backpack::Start() {
  if (Settings::ShowWarnings) {
    if (!_prefab) Log::Error("Backpack: prefab is null.");
    if (_columns.empty()) Log::Error("Backpack: columns length is zero.");
  }
  started_ = true;
  _spawnedItems.clear();
  // An offset of 0.1 and a height of 0.5 along y put the models at 0, 0.6, 1.2 and so on.
  const glm::vec3 step = _itemsOffset + glm::vec3(0.f, _itemHeight, 0.f);
  for (const Handle<Entity>& column : _columns) {
    Entity* parent = column.get();
    if (!parent) continue;
    // Models already under a column count as its first ones.
    glm::vec3 next(0.f);
    int have = 0;
    for (Entity* child : parent->children()) {
      if (have == _maxItemsPerColumn) break;
      _spawnedItems.emplace_back(child);
      // New models continue from where the last existing child really stands, not from a computed
      // slot.
      next = child->transform().localPosition() + step;
      ++have;
    }
    for (; have < _maxItemsPerColumn && _prefab; ++have) {
      Entity* model = _prefab.Instantiate(world(), parent);
      if (!model) break;
      model->transform().SetLocalPosition(next);
      next += step;
      _spawnedItems.emplace_back(model);
    }
  }
  SetItemsCount(_defaultItemsCount);
}

void Backpack::SetItemsCount(int count) {
  _itemsCount = std::clamp(count, 0, MaxItemsCount());
  if (!started_) return;
  for (std::size_t i = 0; i < _spawnedItems.size(); ++i) {
    if (Entity* model = _spawnedItems[i].get()) model->SetActive(static_cast<int>(i) < _itemsCount);
  }
}

// ---------------------------------------------------------------- SpecialBackpack

void SpecialBackpack::Start() {
  if (_resources.empty() && Settings::ShowWarnings)
    Log::Error("Special Backpack: resources settings is empty.");
  SpawnModels();
  ShowCount(_itemsCount);
}

const SpecialBackpack::ResourceSettings* SpecialBackpack::SettingsOf(ResourceType type) const {
  for (const ResourceSettings& setting : _resources) {
    if (setting.Type == type) return &setting;
  }
  return nullptr;
}

void SpecialBackpack::AddItems(int count, ResourceType resourceType) {
  if (resourceType != ShowedItemsType) {
    // A kind without a model would count items nobody sees.
    if (_itemsCount > 0 || !SettingsOf(resourceType)) return;
    ShowedItemsType = resourceType;
    // The new models must exist before ShowCount runs, because it is what hides those beyond the
    // count.
    SpawnModels();
  }
  ShowCount(ClampedSum(_itemsCount, count, static_cast<int>(_spawnPoints.size())));
}

void SpecialBackpack::RemoveItems(int count) {
  // A negative count removes nothing, and removing 5 from 2 leaves 0.
  ShowCount(ClampedSum(_itemsCount, -std::max(count, 0), static_cast<int>(_spawnPoints.size())));
}

// Without spawn points the capacity is 0, so an empty backpack already counts as full.
bool SpecialBackpack::IsBackpackFull() const { return _itemsCount == static_cast<int>(_spawnPoints.size()); }

void SpecialBackpack::SpawnModels() {
  for (const Handle<Entity>& model : _spawnedItems) {
    if (Entity* e = model.get()) world().Destroy(*e);
  }
  // The old handles are dropped before the early return, so a kind without settings or prefab
  // leaves no models.
  _spawnedItems.clear();
  const ResourceSettings* setting = SettingsOf(ShowedItemsType);
  if (!setting || !setting->Prefab) return;
  for (const Handle<Entity>& point : _spawnPoints) {
    if (Entity* parent = point.get()) {
      if (Entity* model = setting->Prefab.Instantiate(world(), parent)) _spawnedItems.emplace_back(model);
    }
  }
}

void SpecialBackpack::ShowCount(int count) {
  _itemsCount = std::clamp(count, 0, static_cast<int>(_spawnPoints.size()));
  for (std::size_t i = 0; i < _spawnedItems.size(); ++i) {
    if (Entity* model = _spawnedItems[i].get()) model->SetActive(static_cast<int>(i) < _itemsCount);
  }
}

}  // namespace freshstand::Quenholt
