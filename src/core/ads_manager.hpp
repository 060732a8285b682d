#pragma once
// The ad manager as the game sees it: the handful of operations that game
// components call (the map manager's banner and interstitials, rewarded ads
// for a purpose). MediationManager (src/services/) implements it over the
// offline ad network.
//
// The first ad manager created becomes `instance` and survives map changes
// (its root entity is made persistent); later ones are not registered and
// live with their map. Callers check `instance` and skip the ad when it is
// empty: a missing ad manager is never an error.

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "core/helper_enums.hpp"
#include "core/instance_slot.hpp"
#include "platform/world/component.hpp"
#include "platform/world/handle.hpp"

namespace freshstand {

class AdsManager : public Component {
 public:
  inline static InstanceSlot<AdsManager> instance;

  // Purpose of the next rewarded ad; the caller sets it right before ShowRewardedAd().
  Helper::AdsTypes Type = Helper::AdsTypes::Money;

  std::string_view TypeName() const override { return "AdsManager"; }

  virtual void ShowBannerAd() = 0;
  virtual void HideBannerAd() = 0;
  // Shows the loaded interstitial (the map manager's timer and first ad).
  virtual void ShowInteresAd() = 0;
  // Loads an interstitial with the built-in unit (map start without a remote interval)...
  virtual void RequestInterstitialAd() = 0;
  // ... or with the unit remote configuration delivered.
  virtual void RequestInterstitialAd(const std::string& unit) = 0;
  // Shows a rewarded ad for the purpose in `Type`.
  virtual void ShowRewardedAd() = 0;

  // Who grants the reward of a purpose: the component asking for the ad names
  // itself and its rewarded operation right before asking. A reward whose
  // owner is gone by then (its map unloaded) is dropped.
  void SetRewardOwner(Helper::AdsTypes type, Component& owner, std::function<void()> grant);
  // The earned-reward dispatch: logs "rewarded Type " + the purpose and calls
  // the owner of the purpose in `Type`; `PlayerProfit` grants nothing.
  void AllRewardedAds_Success();

  // Registers the first one and keeps it across map changes. A subclass that
  // overrides Awake calls this first.
  void Awake() override;

 private:
  struct RewardOwner {
    Handle<Component> owner;
    std::function<void()> grant;
  };
  std::map<Helper::AdsTypes, RewardOwner> rewardOwners_;
};

}  // namespace freshstand
