#pragma once
// The component kit's resources: one count per kind, kept in the kit's save
// record (`PlayerData.ResourcesCounts`, indexed by the kind) and shown on the
// counter of each configured kind. It has nothing to do with the game's
// wallet. Counts never go below 0; every change is saved at once.

#include <functional>
#include <string_view>
#include <vector>

#include "core/instance_slot.hpp"
#include "core/startup/initializable.hpp"
#include "platform/world/handle.hpp"
#include "ui/kit/resource_counter.hpp"

namespace freshstand::Quenholt {

struct PlayerData;

class ResourcesSystem : public Initializable {
 public:
  enum class ResourceType { Banknotes = 0, BanknotesForPreview = 1 };

  struct ResourceSettings {
    ResourceType Type = ResourceType::Banknotes;
    Handle<ResourceCounter> Counter;
  };

  inline static InstanceSlot<ResourcesSystem> Instance;

  std::string_view TypeName() const override { return "ResourcesSystem"; }

  std::vector<ResourceSettings> _resources;
  bool _testMode = false;
  std::vector<int> _testResourcesCounts;  // by setting, copied into the record at start in test mode

  // Becomes Instance; a missing or short saved counts array is replaced by zeros.
  void Initialize() override;
  void Start() override;

  int GetResourceCount(ResourceType type) const;
  // Adds `value` (a negative one spends), never below 0, saves and shows it.
  void AddResourceCount(ResourceType type, int value);
  // With at least `price` of `type`: spends it, then calls onComplete. True when bought.
  bool TryToBuy(ResourceType type, int price, const std::function<void()>& onComplete = {});

 private:
  static PlayerData* Data();
  static void Save();
  void ShowCount(ResourceType type);
};

}  // namespace freshstand::Quenholt
