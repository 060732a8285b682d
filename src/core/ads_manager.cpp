#include "core/ads_manager.hpp"

#include <utility>

#include "platform/log/log.hpp"
#include "platform/world/entity.hpp"
#include "platform/world/world.hpp"

namespace freshstand {

void AdsManager::Awake() {
  if (instance) return;
  instance = this;
  Entity* root = &entity();
  while (root->parent()) root = root->parent();
  world().MarkPersistent(*root);
}

void AdsManager::SetRewardOwner(Helper::AdsTypes type, Component& owner, std::function<void()> grant) {
  rewardOwners_[type] = RewardOwner{Handle<Component>(&owner), std::move(grant)};
}

void AdsManager::AllRewardedAds_Success() {
  Log::Info("rewarded Type " + std::string(EnumName(Type)));
  if (Type == Helper::AdsTypes::PlayerProfit) return;  // profit has no rewarded level
  const auto found = rewardOwners_.find(Type);
  if (found == rewardOwners_.end() || !found->second.owner || !found->second.grant) return;
  // The grant may ask for the next ad and replace this entry: call a copy.
  const std::function<void()> grant = found->second.grant;
  grant();
}

}  // namespace freshstand
