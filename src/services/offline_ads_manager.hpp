#pragma once
// Stands in for the ad network in this build: every call is logged and
// counted and no ad is shown; a rewarded ad counts as watched to the end, so
// its reward is granted at once through the dispatch.

#include <string>
#include <string_view>

#include "core/ads_manager.hpp"

namespace freshstand {

class OfflineAdsManager final : public AdsManager {
 public:
  struct Calls {
    int showBanner = 0;
    int hideBanner = 0;
    int showInterstitial = 0;
    int requestInterstitial = 0;  // with the built-in unit
    int requestInterstitialWithUnit = 0;
    std::string lastInterstitialUnit;
    int showRewarded = 0;
  };

  std::string_view TypeName() const override { return "OfflineAdsManager"; }

  void ShowBannerAd() override;
  void HideBannerAd() override;
  void ShowInteresAd() override;
  void RequestInterstitialAd() override;
  void RequestInterstitialAd(const std::string& unit) override;
  void ShowRewardedAd() override;

  const Calls& calls() const { return calls_; }

 private:
  Calls calls_;
};

}  // namespace freshstand
