#pragma once
// The ad mediation: the network's initialisation (MediationNetworkManager) and
// the one owner of every ad object (MediationManager). Both sit in the splash
// on a root that outlives it.
//
// MediationManager keeps one loaded ad per format (three app-open slots),
// shows them on request, loads the next after each close, and turns a
// rewarded ad watched to the end into the game reward: 0.15 s (real time)
// after the network reports the reward it runs the dispatch of the purpose
// the ad was shown for (AdsManager::AllRewardedAds_Success). Every step logs
// one line. A full-screen ad pauses the game (time scale 0) from the moment
// it opens until it closes or fails.
//
// Start, in this order: the banner (created, loaded), the rewarded ad, app-open
// ads 1, 2 and 3, then the app-state subscription: returning to the
// foreground shows the first ready app-open ad whose load is less than
// TIMEOUT (4 h) old, behind the AppOpenPanel cover for one second.
//
// Only the registered instance loads and listens; a later one stays idle.

#include <chrono>
#include <memory>
#include <string>
#include <string_view>

#include "core/ads_manager.hpp"
#include "platform/services/ad_network.hpp"
#include "platform/services/offline_services.hpp"
#include "platform/world/entity.hpp"
#include "platform/world/handle.hpp"

namespace freshstand {

class MediationNetworkManager final : public Component {
 public:
  std::string_view TypeName() const override { return "MediationNetworkManager"; }

  // The offline network's behaviour (map data of the splash).
  double fillRate = 1.0;
  double loadLatency = 0.5;
  double loadTimeout = 8.0;
  double interstitialSeconds = 5.0;
  double rewardedSeconds = 5.0;
  double appOpenSeconds = 3.0;

  // Hands the settings to the network before any ad manager starts loading.
  void Awake() override;
  // Initialises the network once and logs every adapter's state.
  void Start() override;
};

class MediationManager final : public AdsManager {
 public:
  static constexpr std::chrono::hours TIMEOUT{4};       // life of a loaded app-open ad
  static constexpr double kRewardDispatchDelay = 0.15;  // real seconds after the reward
  static constexpr double kAppOpenShowDelay = 1.0;      // real seconds under the cover first
  // A rewarded ad closed this close to the next interstitial pushes it back by as much.
  static constexpr float kInterstitialGrace = 15.f;

  std::string_view TypeName() const override { return "MediationManager"; }

  Handle<Entity> AppOpenPanel;
  // Configured ad unit identifiers.
  std::string _AdoptiveBannerAdUnitId;
  std::string _InterstitialAdUnitId;
  std::string _RewardedAdUnitId;
  std::string _AppOpenAdUnitId_1;
  std::string _AppOpenAdUnitId_2;
  std::string _AppOpenAdUnitId_3;

  std::shared_ptr<BannerView> _bannerView;
  std::shared_ptr<FullScreenAd> _interstitialAd;
  std::shared_ptr<FullScreenAd> _rewardedAd;
  std::shared_ptr<FullScreenAd> _appOpenAd_1;
  std::shared_ptr<FullScreenAd> _appOpenAd_2;
  std::shared_ptr<FullScreenAd> _appOpenAd_3;
  std::chrono::system_clock::time_point _expireTime{};

  void Start() override;
  void OnDestroy() override;

  void ShowBannerAd() override;
  void HideBannerAd() override;
  void ShowInteresAd() override;
  void RequestInterstitialAd() override;
  void RequestInterstitialAd(const std::string& unit) override;
  void ShowRewardedAd() override;

  void CreateBannerView();
  void LoadBannerAd();
  void DestroyBannerView();
  void LoadRewardedAd();
  // Slot 1, 2 or 3.
  void LoadAppOpenAd(int slot);
  // The show rule of a return to the foreground.
  void ShowAppOpenAd();
  void OnAppStateChanged(AppState state);

  // The slot of app-open ad 1, 2 or 3.
  std::shared_ptr<FullScreenAd>& AppOpenSlot(int slot);

 private:
  AdNetwork& Network();
  void LoadInterstitial(const std::string& unit, bool remote);
  void InterstitialClosed(const std::string& unit, bool remote);
  void RewardedClosed();
  void Rewarded(const Reward& reward, Helper::AdsTypes purpose);
  void AppOpenClosed(int slot);
  void PauseGame(bool paused);
  void SetCover(bool shown);

  bool active_ = false;  // the registered instance, started
  Handle<OfflineServices> services_;
  int appStateListener_ = 0;
};

}  // namespace freshstand
