#pragma once
// The offline stand-ins for the phone's services, one set per world, on a
// persistent root entity "Services" (OfflineServices::Of):
//
//   analytics()     events as JSON lines in <data folder>/analytics.jsonl
//   remoteConfig()  values from <data folder>/remote_config.json or built in, with latency and faults
//   reachability()  a non-loopback network interface is up (getifaddrs)
//   haptics()       counted pulses; the window's gamepad rumble plugs in (HapticsOutput)
//   fullScreen()    the window's full-screen mode (FullScreenWindow)
//   webPages()      http(s) pages opened with the desktop's opener
//   review()        the in-app review as a local panel
//   ads()           the ad network: fills, latency, full-screen ad panels, the app state
//   OpenNetworkSettings()  the system's Wi-Fi picker (a hook the window may set)
//
// Answers that a phone service would deliver later are delivered here, on the
// main thread, in this component's update (real time). Tests replace or
// break any of them through the accessors.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "platform/services/ad_network.hpp"
#include "platform/services/analytics_backend.hpp"
#include "platform/services/full_screen.hpp"
#include "platform/services/haptics.hpp"
#include "platform/services/reachability.hpp"
#include "platform/services/remote_config.hpp"
#include "platform/services/review_service.hpp"
#include "platform/services/service_queue.hpp"
#include "platform/services/url_opener.hpp"
#include "platform/world/component.hpp"

namespace freshstand {

class World;

class OfflineServices final : public Component {
 public:
  std::string_view TypeName() const override { return "OfflineServices"; }
  // The world's services, created on a persistent root "Services" when absent.
  static OfflineServices& Of(World& world);
  OfflineServices();

  // ---- where the game is
  // The folder of analytics.jsonl and remote_config.json; empty keeps
  // analytics in memory and serves the built-in remote values.
  void SetDataFolder(std::filesystem::path folder);
  const std::filesystem::path& dataFolder() const { return dataFolder_; }
  bool hasDataFolder() const { return hasDataFolder_; }
  // The active map's build index (-1 when unknown) and name, asked at each use.
  void SetMapSource(std::function<int()> index, std::function<std::string()> name);
  bool hasMapSource() const { return static_cast<bool>(mapIndex_); }
  int mapIndex() const { return mapIndex_ ? mapIndex_() : -1; }
  std::string mapName() const { return mapName_ ? mapName_() : std::string(); }

  // ---- the services
  AnalyticsBackend& analytics() { return analytics_; }
  RemoteConfig& remoteConfig() { return remoteConfig_; }
  Reachability& reachability() { return reachability_; }
  Haptics& haptics() { return haptics_; }
  FullScreen& fullScreen() { return fullScreen_; }
  WebPages& webPages() { return webPages_; }
  ReviewService& review() { return review_; }
  AdNetwork& ads() { return ads_; }
  ServiceQueue& queue() { return queue_; }

  // The system's network picker. The desktop has none unless the window sets
  // one; without it the request is logged once and counted.
  void OpenNetworkSettings();
  void SetNetworkSettingsOpener(std::function<void()> opener) { networkSettings_ = std::move(opener); }
  int networkSettingsRequests() const { return networkSettingsRequests_; }

  // Delivers the answers that are due.
  void Update() override;
  void Awake() override;
  // The window's focus (through the session's pause) reaches the ad network as the app state.
  void OnApplicationPause(bool paused) override;

 private:
  ServiceQueue queue_;
  AnalyticsBackend analytics_{queue_};
  RemoteConfig remoteConfig_{queue_};
  Reachability reachability_;
  Haptics haptics_;
  FullScreen fullScreen_;
  WebPages webPages_;
  ReviewService review_{queue_};
  AdNetwork ads_{queue_};
  std::filesystem::path dataFolder_;
  bool hasDataFolder_ = false;
  std::function<int()> mapIndex_;
  std::function<std::string()> mapName_;
  std::function<void()> networkSettings_;
  int networkSettingsRequests_ = 0;
  bool saidNoNetworkSettings_ = false;
};

}  // namespace freshstand
