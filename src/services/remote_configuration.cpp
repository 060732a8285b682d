/*
 * Fetches the remote settings at start-up, copies them into GlobalData and releases whoever waits
 * for them. Awake registers the instance and starts the fetch, FetchEnded checks the result and
 * activates the data, and ApplyValues stores it. Callbacks given to OnFetched queue in waiting_
 * until the outcome is known, or run at once when done() already holds.
 */
#include "services/remote_configuration.hpp"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "core/ads_manager.hpp"
#include "core/global_data.hpp"
#include "core/startup/remote_config_gate.hpp"
#include "platform/log/log.hpp"
#include "platform/world/world.hpp"
#include "services/game_services.hpp"

namespace freshstand {

namespace {

// A remote integer as an int; values no interval or theme can have are not
// received (0), with one line naming the key.
int NonNegativeInt(const RemoteConfig& remote, std::string_view key) {
  const std::int64_t value = remote.GetLong(key);
  if (value < 0) {
    Log::Warning(std::string(RemoteConfig::kFileName) + ": \"" + std::string(key) +
                 "\": " + std::to_string(value) + " is negative; read as 0");
    return 0;
  }
  // Clamping before the cast keeps large values positive: 3000000000 becomes 2147483647.
  return static_cast<int>(std::min<std::int64_t>(value, INT_MAX));
}

}  // namespace

void RemoteConfiguration::Awake() {
  if (Instance && Instance.get() != this) {
    duplicate_ = true;  // removed when it first runs: a caller may still hold it now
    return;
  }
  Instance = this;
  world().MarkPersistent(entity());
  // Status and gate are set before the request, so a fetch that ends inside the call cannot have
  // its result overwritten.
  status_ = Status::Fetching;
  RemoteConfigGate::Begin();
  Handle<RemoteConfiguration> self(this);
  GameServices(world()).remoteConfig().FetchAsync(0, [self](bool completed) {
    if (RemoteConfiguration* config = self.get()) config->FetchEnded(completed);
  });
}

void RemoteConfiguration::Start() {
  if (duplicate_) world().Destroy(*this);
}

void RemoteConfiguration::OnFetched(std::function<void()> call) {
  if (!call) return;
  // A duplicate is about to be destroyed and its queue would go with it, so the callback is handed
  // to the running instance.
  if (RemoteConfiguration* running = Instance.get(); duplicate_ && running && running != this) {
    running->OnFetched(std::move(call));
    return;
  }
  if (done()) {
    call();
    return;
  }
  waiting_.push_back(std::move(call));
}

void RemoteConfiguration::FetchEnded(bool completed) {
  if (!completed) {
    status_ = Status::Unfinished;
    Log::Error("Retrieval hasn't finished.");
    return;
  }
  RemoteConfig& remote = GameServices(world()).remoteConfig();
  if (remote.status() != FetchStatus::Success) {
    status_ = Status::Failed;
    RemoteConfigGate::Finish(RemoteConfigResult::Failed);
    // Waiting callbacks run after a failure too, so being called does not mean that new values
    // arrived.
    ContinueStartUp();
    Log::Error(std::string("FetchComplete") + " was unsuccessful\n" + "LastFetchStatus" + ": " +
               std::string(FetchStatusName(remote.status())));
    return;
  }
  Handle<RemoteConfiguration> self(this);
  remote.ActivateAsync([self](bool) {
    if (RemoteConfiguration* config = self.get()) config->ApplyValues();
  });
}

void RemoteConfiguration::ApplyValues() {
  RemoteConfig& remote = GameServices(world()).remoteConfig();
  Log::Info("Remote data loaded and ready for use. Last fetch time " + IsoTimeUtc(remote.lastFetchTime()) +
            ".");

  const std::string unit = remote.GetString(kInterstitialAdUnitKey);
  const int interval = NonNegativeInt(remote, kAdTimeKey);
  GlobalData::SetInterstitialAdUnit(unit);
  GlobalData::SetInterstitialAdTime(interval);
  if (AdsManager* ads = AdsManager::instance.get()) ads->RequestInterstitialAd(unit);

  const int theme = NonNegativeInt(remote, kOrangeMapThemeKey);
  GlobalData::SetOrangeMapTheme(theme);
  Log::Info("Orange Map Theme " + std::to_string(theme));
  Log::Info("Time " + std::to_string(interval));

  // The values are stored before the gate opens and the callbacks run, so both find the new ones.
  status_ = Status::Applied;
  RemoteConfigGate::Finish(RemoteConfigResult::Completed);
  ContinueStartUp();
}

void RemoteConfiguration::ContinueStartUp() {
  // The queue is moved out first, so a callback that calls OnFetched cannot change the list being
  // walked.
  std::vector<std::function<void()>> calls = std::move(waiting_);
  waiting_.clear();
  for (auto& call : calls) call();
}

}  // namespace freshstand
