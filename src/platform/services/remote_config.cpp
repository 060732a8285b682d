/*
 * Plays the part of a configuration server from a local file or a built-in table. Values pass
 * through two stores: FetchAsync fills fetched_, ActivateAsync copies it to active_, and the
 * getters read active_ alone. Both steps answer through the service queue, so a caller sees no
 * result before a later Run, and the object has to outlive the calls it has posted. Finish is the
 * single end of each answered fetch, cached, failed or successful.
 */
#include "platform/services/remote_config.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "platform/log/log.hpp"
#include "platform/maps/map_loader.hpp"
#include "platform/services/service_queue.hpp"

namespace freshstand {

namespace {

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

std::string KindOf(const nlohmann::ordered_json& value) {
  if (value.is_array()) return "an array";
  if (value.is_object()) return "an object";
  if (value.is_null()) return "null";
  return value.dump();
}

}  // namespace

std::string_view FetchStatusName(FetchStatus status) {
  switch (status) {
    case FetchStatus::NoFetchYet: return "NoFetchYet";
    case FetchStatus::Pending: return "Pending";
    case FetchStatus::Success: return "Success";
    case FetchStatus::Failure: return "Failure";
  }
  return "Failure";
}

const nlohmann::ordered_json& RemoteConfig::BuiltInValues() {
  // The offline "server": an interstitial unit of its own, no interval (the
  // map keeps its configured one) and the default colour theme.
  static const nlohmann::ordered_json values = {
      {"Intersitial_AdUnit", "offline-remote-interstitial"},
      {"Ad_Time", 0},
      {"Color_Theme_Orange_Map", 0},
  };
  return values;
}

RemoteConfig::RemoteConfig(ServiceQueue& queue) : queue_(queue) {}

std::filesystem::path RemoteConfig::file() const {
  return folder_.empty() ? std::filesystem::path() : folder_ / kFileName;
}

bool RemoteConfig::ReadServerValues(nlohmann::ordered_json& values, std::string& problem) const {
  const std::filesystem::path path = file();
  std::error_code ec;
  // The error_code form of exists does not throw; a path that cannot be examined reads as absent
  // and gets the built-in values.
  if (path.empty() || !std::filesystem::exists(path, ec)) {
    values = BuiltInValues();
    return true;
  }
  const std::string name = path.string();
  std::string text;
  if (!ReadTextFile(path, name, text, problem)) return false;
  Json parsed;
  if (!ParseJsonText(text, name, parsed, problem)) return false;
  if (!parsed.is_object()) {
    problem = name + ": expected an object of remote values, got " + KindOf(parsed);
    return false;
  }
  // Starts from an empty object, so the built-in values do not fill gaps: a key the file lacks is
  // absent after activation.
  values = nlohmann::ordered_json::object();
  for (auto it = parsed.begin(); it != parsed.end(); ++it) {
    if (it->is_string() || it->is_number() || it->is_boolean()) {
      values[it.key()] = *it;
    } else {
      Log::Warning(name + ": " + Quoted(it.key()) + ": expected a string, a number or true/false, got " +
                   KindOf(*it) + "; left out");
    }
  }
  return true;
}

void RemoteConfig::FetchAsync(double cacheExpirationSeconds, std::function<void(bool)> done) {
  // A negative lastFetchQueueTime_ means no fetch has succeeded yet. With an expiration of 60 and
  // a success at queue time 100, a call at 130 is cached and one at 160 asks again.
  const bool cached = cacheExpirationSeconds > 0 && lastFetchQueueTime_ >= 0 &&
                      queue_.now() - lastFetchQueueTime_ < cacheExpirationSeconds;
  status_ = FetchStatus::Pending;
  if (cached) {
    queue_.Post(0, [this, done = std::move(done)] { Finish(FetchStatus::Success, true, done); });
    return;
  }
  // The fault is fixed when the fetch starts, so a later SetFault does not touch a fetch under
  // way. The file, in contrast, is read at delivery.
  const RemoteConfigFault fault = fault_;
  // Nothing is posted, so status_ stays Pending and neither done nor the listeners run for this
  // fetch.
  if (fault == RemoteConfigFault::NoAnswer) return;
  queue_.Post(latency_, [this, fault, done = std::move(done)] {
    switch (fault) {
      case RemoteConfigFault::FetchFails:
        lastFailure_ = "the server could not be reached (injected)";
        Finish(FetchStatus::Failure, true, done);
        return;
      case RemoteConfigFault::TaskIncomplete:
        lastFailure_ = "the fetch task ended without completing (injected)";
        Finish(FetchStatus::Failure, false, done);
        return;
      case RemoteConfigFault::None:
      case RemoteConfigFault::NoAnswer: break;
    }
    nlohmann::ordered_json values;
    std::string problem;
    if (!ReadServerValues(values, problem)) {
      // A failed read leaves fetched_, its pending flag and the cache time alone, so values from
      // an earlier success can still be activated.
      Log::Warning(problem);
      lastFailure_ = problem;
      Finish(FetchStatus::Failure, true, done);
      return;
    }
    fetched_ = std::move(values);
    fetchedPending_ = true;
    lastFailure_.clear();
    lastFetchTime_ = std::chrono::system_clock::now();
    // The cache age counts from delivery, not from the call that asked.
    lastFetchQueueTime_ = queue_.now();
    Finish(FetchStatus::Success, true, done);
  });
}

// Sets status_ first, so done and the listeners already see the new state through status(). done
// runs before the listeners are copied, so a listener it adds is told of this same fetch; one
// added by another listener waits for the next.
void RemoteConfig::Finish(FetchStatus status, bool completed, const std::function<void(bool)>& done) {
  status_ = status;
  if (done) done(completed);
  // A copy: a listener may remove itself.
  const auto listeners = listeners_;
  for (const auto& [id, listener] : listeners) {
    if (listener) listener(status);
  }
}

void RemoteConfig::ActivateAsync(std::function<void(bool)> done) {
  queue_.Post(0, [this, done = std::move(done)] {
    // Compared before the copy, since afterwards the two stores would be equal. Without a newly
    // fetched set, done gets false and active_ stays.
    const bool changed = fetchedPending_ && fetched_ != active_;
    if (fetchedPending_) active_ = fetched_;
    fetchedPending_ = false;
    if (done) done(changed);
  });
}

RemoteConfig::ListenerId RemoteConfig::OnFetched(Listener listener) {
  const ListenerId id = nextListener_++;
  listeners_.emplace_back(id, std::move(listener));
  return id;
}

void RemoteConfig::RemoveListener(ListenerId id) {
  std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

bool RemoteConfig::HasValue(std::string_view key) const { return active_.contains(key); }

std::string RemoteConfig::GetString(std::string_view key) const {
  const auto it = active_.find(key);
  if (it == active_.end()) return {};
  if (it->is_string()) return it->get<std::string>();
  // dump gives a number or boolean as its JSON text, 45 as "45". Strings are returned above
  // because dump would put quotes round them.
  return it->dump();
}

std::int64_t RemoteConfig::GetLong(std::string_view key) const {
  const auto it = active_.find(key);
  if (it == active_.end()) return 0;
  if (it->is_boolean()) return it->get<bool>() ? 1 : 0;
  if (it->is_number_integer()) return it->get<std::int64_t>();
  if (it->is_number_unsigned()) {
    const auto v = it->get<std::uint64_t>();
    return v > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
               ? std::numeric_limits<std::int64_t>::max()
               : static_cast<std::int64_t>(v);
  }
  if (it->is_number_float()) {
    const double v = it->get<double>();
    if (!std::isfinite(v)) return 0;
    // Clamping comes before the cast because converting a double outside the int64 range is
    // undefined: 1e30 becomes 9.2e18, while -2.7 is simply cut to -2.
    constexpr double kLimit = 9.2e18;  // inside the int64 range
    return static_cast<std::int64_t>(std::trunc(std::clamp(v, -kLimit, kLimit)));
  }
  // Only strings get this far: ReadServerValues stores nothing but strings, numbers and booleans,
  // and the branches above took the other two.
  const std::string text = it->get<std::string>();
  std::int64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // The whole text has to be the number: "45" gives 45, while "45s", " 45" and a value too large
  // for int64 are logged and read as 0.
  if (ec == std::errc() && ptr == end && !text.empty()) return value;
  Log::Warning((file().empty() ? std::string(kFileName) : file().string()) + ": " + Quoted(key) + ": " +
               Quoted(text) + " is not a whole number; read as 0");
  return 0;
}

}  // namespace freshstand
