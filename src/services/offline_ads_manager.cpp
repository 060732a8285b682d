/*
 * Answers ad calls with a counter in calls_ and a log line, so a caller can later read what was
 * asked for. ShowRewardedAd also runs the reward dispatch before it returns, so callers must be
 * ready to receive the reward inside their own call.
 */
#include "services/offline_ads_manager.hpp"

#include "platform/log/log.hpp"

namespace freshstand {

void OfflineAdsManager::ShowBannerAd() {
  ++calls_.showBanner;
  Log::Info("OfflineAdsManager: banner requested; no ad network in this build");
}

void OfflineAdsManager::HideBannerAd() {
  ++calls_.hideBanner;
  Log::Info("OfflineAdsManager: banner hidden");
}

void OfflineAdsManager::ShowInteresAd() {
  ++calls_.showInterstitial;
  Log::Info("OfflineAdsManager: interstitial requested; no ad network in this build");
}

void OfflineAdsManager::RequestInterstitialAd() {
  ++calls_.requestInterstitial;
  Log::Info("OfflineAdsManager: loading an interstitial with the built-in unit");
}

void OfflineAdsManager::RequestInterstitialAd(const std::string& unit) {
  ++calls_.requestInterstitialWithUnit;
  // Only the latest unit is kept; the overload without a unit leaves it unchanged.
  calls_.lastInterstitialUnit = unit;
  Log::Info("OfflineAdsManager: loading an interstitial with unit " + unit);
}

void OfflineAdsManager::ShowRewardedAd() {
  ++calls_.showRewarded;
  Log::Info("OfflineAdsManager: rewarded ad for " + std::string(EnumName(Type)) +
            " requested; no ad network in this build, the reward is granted");
  AllRewardedAds_Success();
}

}  // namespace freshstand
