#pragma once
// The component kit's backpacks: models stacked on a carrier that show how
// much it holds.
//
// Backpack: columns of one model each, stacked `_itemsOffset` plus the
// model's height apart; showing N shows the first N models (column by
// column) and hides the rest. Its capacity is `_maxItemsPerColumn` times the
// number of columns.
//
// SpecialBackpack: one model per spawn point, of one kind at a time. Items of
// the kind on show are added; another kind only replaces it when the
// backpack is empty, so apples never join a backpack of oranges.

#include <glm/glm.hpp>
#include <string_view>
#include <vector>

#include "core/object_template.hpp"
#include "platform/world/component.hpp"
#include "platform/world/handle.hpp"

namespace freshstand::Quenholt {

class Backpack : public Component {
 public:
  std::string_view TypeName() const override { return "Backpack"; }

  ObjectTemplate _prefab;
  // The height of one model: headless maps have no mesh bounds to measure.
  float _itemHeight = 0.f;
  glm::vec3 _itemsOffset{0.f};
  std::vector<Handle<Entity>> _columns;
  int _maxItemsPerColumn = 0;
  int _defaultItemsCount = 0;
  int _itemsCount = 0;
  std::vector<Handle<Entity>> _spawnedItems;

  // Fills the columns with their models, then shows the default count.
  void Start() override;

  int ItemsCount() const { return _itemsCount; }
  // Kept within 0..MaxItemsCount.
  void SetItemsCount(int count);
  int MaxItemsCount() const;
  const std::vector<Handle<Entity>>& Columns() const { return _columns; }

 private:
  bool started_ = false;
};

class SpecialBackpack : public Component {
 public:
  enum class ResourceType { None = 0, Apple = 1, Orange = 2 };
  struct ResourceSettings {
    ResourceType Type = ResourceType::None;
    ObjectTemplate Prefab;
  };

  std::string_view TypeName() const override { return "SpecialBackpack"; }

  std::vector<ResourceSettings> _resources;
  std::vector<Handle<Entity>> _spawnPoints;
  ResourceType ShowedItemsType = ResourceType::None;
  int _itemsCount = 0;
  std::vector<Handle<Entity>> _spawnedItems;

  void Start() override;

  // Adds `count` of `resourceType`; another kind than the one shown only when empty.
  void AddItems(int count, ResourceType resourceType);
  void RemoveItems(int count);
  bool IsBackpackFull() const;
  int ItemsCount() const { return _itemsCount; }

 private:
  const ResourceSettings* SettingsOf(ResourceType type) const;
  void SpawnModels();
  void ShowCount(int count);
};

}  // namespace freshstand::Quenholt
