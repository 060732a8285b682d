#pragma once
// An ad manager for tests of the ads' callers: it counts every call, shows
// nothing, and treats a rewarded ad as watched to the end at once, so the
// reward reaches its owner through the dispatch in the same call.

#include <string>
#include <string_view>

#include "core/ads_manager.hpp"

namespace freshstand {

class RecordingAdsManager final : public AdsManager {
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

  std::string_view TypeName() const override { return "RecordingAdsManager"; }

  void ShowBannerAd() override { ++calls_.showBanner; }
  void HideBannerAd() override { ++calls_.hideBanner; }
  void ShowInteresAd() override { ++calls_.showInterstitial; }
  void RequestInterstitialAd() override { ++calls_.requestInterstitial; }
  void RequestInterstitialAd(const std::string& unit) override {
    ++calls_.requestInterstitialWithUnit;
    calls_.lastInterstitialUnit = unit;
  }
  void ShowRewardedAd() override {
    ++calls_.showRewarded;
    AllRewardedAds_Success();
  }

  const Calls& calls() const { return calls_; }

 private:
  Calls calls_;
};

}  // namespace freshstand
