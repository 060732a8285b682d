#pragma once
// The offline ad network: what a phone's ad SDK with mediation offers, served
// locally. Initialisation reports its adapters; each format (banner,
// interstitial, rewarded, app-open) loads with a unit identifier and answers
// after a latency with an ad or an error; a loaded full-screen ad is shown
// once, as a full-screen HUD panel with a countdown and a close button, and
// reports the SDK's events (paid, impression, click, opened, closed, failed).
//
//   fill       a load fills with probability `fillRate`, else fails "No fill."
//   latency    answers come `loadLatencySeconds` after the request (real time)
//   countdown  an interstitial or app-open ad ends by itself when its countdown
//              runs out; a rewarded ad reports its reward only then. Closing
//              the panel earlier ends the ad without a reward.
//   app state  OfflineServices reports the application's pauses as
//              background/foreground changes (the window's focus)
//
// Every answer and event is delivered on the main thread through the
// services' queue, never inside the call that asked. Tests break any step
// with SetFault and drive the panel with CloseShowing / ClickShowing.

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/world/entity.hpp"
#include "platform/world/handle.hpp"

namespace freshstand {

class ServiceQueue;
class World;
class HudText;

enum class AdFormat { Banner, Interstitial, Rewarded, AppOpen };
std::string_view AdFormatName(AdFormat format);

enum class AppState { Foreground, Background };
std::string_view AppStateName(AppState state);

// What went wrong on purpose, per format.
enum class AdFault {
  None,
  NoFill,       // loads fail with "No fill."
  Timeout,      // loads get no answer; the network gives up after timeoutSeconds
  EmptyAnswer,  // loads answer with neither an ad nor an error
  ShowFails,    // shows fail to open their full-screen content
};

// A paid event's value, in micros of the currency.
struct AdValue {
  std::int64_t Value = 0;
  std::string CurrencyCode;
};

struct Reward {
  std::string Type;
  double Amount = 0;
};

struct AdapterStatus {
  std::string name;
  bool ready = false;
  std::string description;
};

struct AdNetworkSettings {
  double fillRate = 1.0;             // 0..1
  double loadLatencySeconds = 0.5;   // a phone's round trip to the ad server
  double timeoutSeconds = 8.0;       // a load without an answer fails after this
  double interstitialSeconds = 5.0;  // countdown of each full-screen format
  double rewardedSeconds = 5.0;
  double appOpenSeconds = 3.0;
};

// The events every ad object reports; each holds at most one listener.
struct AdEvents {
  std::function<void(const AdValue&)> OnAdPaid;
  std::function<void()> OnAdImpressionRecorded;
  std::function<void()> OnAdClicked;
  std::function<void()> OnAdFullScreenContentOpened;
  std::function<void()> OnAdFullScreenContentClosed;
  std::function<void(const std::string& error)> OnAdFullScreenContentFailed;
};

class AdNetwork;

// A loaded interstitial, rewarded or app-open ad. It shows once.
class FullScreenAd : public AdEvents, public std::enable_shared_from_this<FullScreenAd> {
 public:
  AdFormat format() const { return format_; }
  const std::string& unit() const { return unit_; }
  // Loaded, not shown yet, not destroyed, and the network still there.
  bool CanShowAd() const;
  void Show();
  // Rewarded ads: `earned` runs once, when the ad has been watched to the end.
  void Show(std::function<void(const Reward&)> earned);
  // A destroyed ad no longer shows; one already on its way to the screen or on
  // it finishes its show, reward included.
  void Destroy();
  bool destroyed() const { return destroyed_; }
  // The response description, as the SDK's response info prints it.
  std::string GetResponseInfo() const;

 private:
  friend class AdNetwork;
  std::weak_ptr<AdNetwork*> network_;
  AdFormat format_ = AdFormat::Interstitial;
  std::string unit_;
  int id_ = 0;
  bool shown_ = false;
  bool destroyed_ = false;
  std::function<void(const Reward&)> earned_;
};

// The banner: a strip across the bottom of the screen while shown and loaded.
class BannerView : public AdEvents, public std::enable_shared_from_this<BannerView> {
 public:
  std::function<void()> OnBannerAdLoaded;
  std::function<void(const std::string& error)> OnBannerAdLoadFailed;

  const std::string& unit() const { return unit_; }
  void LoadAd();
  void Show();
  void Hide();
  void Destroy();
  bool loaded() const { return loaded_; }
  bool visible() const { return visible_; }
  bool destroyed() const { return destroyed_; }
  std::string GetResponseInfo() const;

 private:
  friend class AdNetwork;
  std::weak_ptr<AdNetwork*> network_;
  std::string unit_;
  int id_ = 0;
  bool loaded_ = false;
  bool visible_ = false;
  bool destroyed_ = false;
  bool impressionRecorded_ = false;
};

class AdNetwork {
 public:
  using LoadDone = std::function<void(std::shared_ptr<FullScreenAd> ad, std::optional<std::string> error)>;
  using InitDone = std::function<void(const std::vector<AdapterStatus>& adapters)>;
  using AppStateListener = std::function<void(AppState)>;
  using Clock = std::function<std::chrono::system_clock::time_point()>;
  // The SDK's own start-up, felt on the splash.
  static constexpr double kInitSeconds = 0.2;
  // Above every game canvas and the review prompt.
  static constexpr int kPanelSortOrder = 1100;
  static constexpr int kBannerSortOrder = 900;
  // What one shown ad pays, in micros of a US dollar.
  static constexpr std::int64_t kPaidMicros = 1500;

  explicit AdNetwork(ServiceQueue& queue);
  ~AdNetwork();
  AdNetwork(const AdNetwork&) = delete;
  AdNetwork& operator=(const AdNetwork&) = delete;
  // The world the panels are shown in; set by the services hub.
  void SetWorld(World* world) { world_ = world; }

  // ---- configuration
  // Values out of range are clamped (fill 0..1, times at least 0).
  void Configure(const AdNetworkSettings& settings);
  const AdNetworkSettings& settings() const { return settings_; }
  void SetSeed(std::uint64_t seed) { random_.seed(seed); }
  void SetFault(AdFault fault);  // every format
  void SetFault(AdFormat format, AdFault fault);
  AdFault fault(AdFormat format) const;
  // The adapters the initialisation reports (a ready offline adapter by default).
  void SetAdapters(std::vector<AdapterStatus> adapters) { adapters_ = std::move(adapters); }
  // Wall-clock time as the network sees it (tests move it by hours).
  void SetClock(Clock clock);
  std::chrono::system_clock::time_point Now() const { return clock_(); }

  // ---- the SDK
  // Initialises once; later calls report the same adapters without starting again.
  void Initialize(InitDone done);
  bool initialized() const { return initialized_; }
  int initializations() const { return initializations_; }
  void Load(AdFormat format, const std::string& unit, LoadDone done);
  std::shared_ptr<BannerView> CreateBanner(const std::string& unit);
  int AddAppStateListener(AppStateListener listener);
  void RemoveAppStateListener(int id);
  // OfflineServices calls this on every application pause and resume.
  void ReportAppState(AppState state);

  // ---- the panel
  // The ad on screen, or none.
  const FullScreenAd* showing() const { return showing_.get(); }
  // The panel's close button: ends the ad now, without a reward.
  void CloseShowing();
  // The panel's "Learn more" button.
  void ClickShowing();
  // Ticks the countdown; called every frame with the real time.
  void Update(double now);
  int loads(AdFormat format) const;
  int shows(AdFormat format) const;
  bool bannerShown() const;

 private:
  friend class FullScreenAd;
  friend class BannerView;
  void Present(const std::shared_ptr<FullScreenAd>& ad);
  void Open(const std::shared_ptr<FullScreenAd>& ad);
  void Finish(bool watched);
  void LoadBanner(const std::shared_ptr<BannerView>& banner);
  void RefreshBanner();
  // Whether a load fills now, and the error when not ("" for an empty answer).
  std::optional<std::string> LoadProblem(AdFormat format, const std::string& unit);
  double LoadAnswerDelay(AdFormat format) const;
  double CountdownSeconds(AdFormat format) const;
  void ShowPanel(const FullScreenAd& ad);
  void UpdateCountdown();
  void HidePanel();

  ServiceQueue& queue_;
  World* world_ = nullptr;
  std::shared_ptr<AdNetwork*> self_;  // ads and panel buttons reach the network through it
  AdNetworkSettings settings_;
  std::map<AdFormat, AdFault> faults_;
  std::vector<AdapterStatus> adapters_;
  Clock clock_;
  std::mt19937_64 random_{1};
  bool initialized_ = false;
  bool initializing_ = false;
  int initializations_ = 0;
  std::vector<InitDone> initWaiting_;
  int nextAdId_ = 0;
  std::map<AdFormat, int> loads_;
  std::map<AdFormat, int> shows_;
  std::vector<std::pair<int, AppStateListener>> appStateListeners_;
  int nextListener_ = 1;
  std::shared_ptr<FullScreenAd> showing_;
  bool presenting_ = false;  // a show is on its way to the screen
  double openedAt_ = 0;
  double now_ = 0;
  Handle<Entity> panel_;
  Handle<HudText> countdownText_;
  std::weak_ptr<BannerView> banner_;  // the one view on screen
  Handle<Entity> bannerStrip_;
};

}  // namespace freshstand
