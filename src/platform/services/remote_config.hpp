#pragma once
// The offline remote configuration. A fetch answers after a configurable
// latency (real seconds) with the values of `remote_config.json` in the data
// folder, or with the built-in values when there is no such file. Fetched
// values are read only after ActivateAsync, as with the phone service.
//
//   remote_config.json: {"Intersitial_AdUnit": "unit-7", "Ad_Time": 45, "Color_Theme_Orange_Map": 2}
//
// Values are strings, numbers or true/false. A broken file fails the fetch
// with one line naming the file and the place; a value of another kind is
// reported and left out. Tests inject the failures: a failing fetch, a fetch
// task that ends without completing, a fetch that never answers.
//
// Waiting for the fetch (the splash does): status() says where it is, and
// OnFetched listeners run on the main thread each time a fetch ends, with
// success or failure.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace freshstand {

class ServiceQueue;

// The last fetch's status, as the service reports it.
enum class FetchStatus { NoFetchYet, Pending, Success, Failure };
std::string_view FetchStatusName(FetchStatus status);

enum class RemoteConfigFault {
  None,
  FetchFails,      // the fetch ends with status Failure
  TaskIncomplete,  // the fetch task ends without completing (status Failure)
  NoAnswer,        // the fetch never ends (status stays Pending)
};

class RemoteConfig {
 public:
  using Listener = std::function<void(FetchStatus)>;
  using ListenerId = int;
  static constexpr std::string_view kFileName = "remote_config.json";
  // A phone's round trip to the configuration server, felt on the splash screen.
  static constexpr double kDefaultLatencySeconds = 0.3;

  explicit RemoteConfig(ServiceQueue& queue);

  // Where remote_config.json is looked for; empty serves the built-in values.
  void SetFolder(std::filesystem::path folder) { folder_ = std::move(folder); }
  std::filesystem::path file() const;
  void SetLatency(double seconds) { latency_ = seconds > 0 ? seconds : 0.0; }
  double latency() const { return latency_; }
  void SetFault(RemoteConfigFault fault) { fault_ = fault; }
  RemoteConfigFault fault() const { return fault_; }

  // Starts a fetch; `done(completed)` runs on the main thread when it ends
  // (`completed` false when the task ended without completing). A fetch
  // younger than `cacheExpirationSeconds` is answered from the cache at once
  // (at the next delivery); 0 always asks the server.
  void FetchAsync(double cacheExpirationSeconds, std::function<void(bool completed)> done);
  // Makes the fetched values readable; `done(changed)` at the next delivery.
  void ActivateAsync(std::function<void(bool changed)> done);

  FetchStatus status() const { return status_; }
  // Why the last fetch failed; "" after a success.
  const std::string& lastFailure() const { return lastFailure_; }
  // Wall-clock time of the last successful fetch (the epoch before one).
  std::chrono::system_clock::time_point lastFetchTime() const { return lastFetchTime_; }
  ListenerId OnFetched(Listener listener);
  void RemoveListener(ListenerId id);

  // Activated values. Absent keys read "" and 0. A number reads as its text;
  // a string reads as a number when it is one (else 0, with one line).
  std::string GetString(std::string_view key) const;
  std::int64_t GetLong(std::string_view key) const;
  bool HasValue(std::string_view key) const;

  // What the service serves when the data folder has no remote_config.json.
  static const nlohmann::ordered_json& BuiltInValues();

 private:
  // Reads the values the server would send; false with the reason.
  bool ReadServerValues(nlohmann::ordered_json& values, std::string& problem) const;
  void Finish(FetchStatus status, bool completed, const std::function<void(bool)>& done);

  ServiceQueue& queue_;
  std::filesystem::path folder_;
  double latency_ = kDefaultLatencySeconds;
  RemoteConfigFault fault_ = RemoteConfigFault::None;
  FetchStatus status_ = FetchStatus::NoFetchYet;
  std::string lastFailure_;
  std::chrono::system_clock::time_point lastFetchTime_{};
  double lastFetchQueueTime_ = -1;  // queue clock of the last successful fetch, for the cache
  nlohmann::ordered_json fetched_ = nlohmann::ordered_json::object();
  bool fetchedPending_ = false;  // fetched values not yet activated
  nlohmann::ordered_json active_ = nlohmann::ordered_json::object();
  int nextListener_ = 1;
  std::vector<std::pair<ListenerId, Listener>> listeners_;
};

}  // namespace freshstand
