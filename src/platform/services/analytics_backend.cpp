/*
 * Turns events, progressions and design values into one record shape, keeps the records in memory
 * and appends them to a file as JSON lines. The three senders build their parameters and hand them
 * to Record, which checks the collection switch, stamps the time and map, and passes the event to
 * Append before storing it. Progression and design events also need InitializeProgression first.
 * Failed writes do not stop the sender: they are counted, and the first of a run of failures is
 * logged.
 */
#include "platform/services/analytics_backend.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>

#include "platform/log/log.hpp"
#include "platform/services/service_queue.hpp"

namespace freshstand {

std::string_view DependencyStatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
    case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    case DependencyStatus::UnavailableOther: return "UnavailableOther";
  }
  return "UnavailableOther";
}

std::string_view ProgressionStatusName(ProgressionStatus status) {
  switch (status) {
    case ProgressionStatus::Start: return "Start";
    case ProgressionStatus::Complete: return "Complete";
    case ProgressionStatus::Fail: return "Fail";
  }
  return "Start";
}

// The remainder of a time before 1970 is negative and is borrowed from the seconds: -250 ms gives
// 0 s and -250 ms, which becomes -1 s and 750 ms, so the text ends in 23:59:59.750Z.
std::string IsoTimeUtc(std::chrono::system_clock::time_point time) {
  using namespace std::chrono;
  const auto ms = duration_cast<milliseconds>(time.time_since_epoch()).count();
  std::time_t seconds = static_cast<std::time_t>(ms / 1000);
  long millis = static_cast<long>(ms % 1000);
  if (millis < 0) {
    millis += 1000;
    --seconds;
  }
  std::tm parts{};
  gmtime_r(&seconds, &parts);
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03ldZ", parts.tm_year + 1900,
                parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec, millis);
  return text;
}

AnalyticsBackend::AnalyticsBackend(ServiceQueue& queue) : queue_(queue) {}

void AnalyticsBackend::SetFolder(std::filesystem::path folder) {
  folder_ = std::move(folder);
  // A new folder starts with a clear record, so its first failed write is logged even if the old
  // folder was failing.
  failing_ = false;
}

std::filesystem::path AnalyticsBackend::file() const {
  return folder_.empty() ? std::filesystem::path() : folder_ / kFileName;
}

void AnalyticsBackend::CheckDependencies(std::function<void(DependencyStatus)> done) {
  if (!done) return;
  // The status is copied now, so changing it after the call does not alter an answer already
  // queued.
  const DependencyStatus status = dependencyStatus_;
  queue_.Post(kDependencyCheckSeconds, [done = std::move(done), status] { done(status); });
}

void AnalyticsBackend::LogEvent(std::string_view name, const Parameters& parameters) {
  nlohmann::ordered_json params = nlohmann::ordered_json::object();
  // Parameters keep their given order in the JSON; a repeated key keeps its first place and takes
  // the last value.
  for (const auto& [key, value] : parameters) params[key] = value;
  Record("events", name, std::move(params));
}

void AnalyticsBackend::InitializeProgression() { progressionInitialized_ = true; }

// The name joins the status and the parts with colons, such as Start:Kitchen or
// Start:Kitchen:Oven, and the same parts also go into the parameters. An empty second part leaves
// out both its colon and its parameter.
void AnalyticsBackend::ProgressionEvent(ProgressionStatus status, std::string_view part1,
                                        std::string_view part2) {
  const std::string_view statusName = ProgressionStatusName(status);
  if (!progressionInitialized_) {
    ++dropped_;
    Log::Warning("Analytics: progression event " + std::string(statusName) + ":" + std::string(part1) +
                 " sent before the progression service was initialised; dropped");
    return;
  }
  std::string name = std::string(statusName) + ":" + std::string(part1);
  nlohmann::ordered_json params = nlohmann::ordered_json::object();
  params["status"] = statusName;
  params["progression01"] = part1;
  if (!part2.empty()) {
    name += ":" + std::string(part2);
    params["progression02"] = part2;
  }
  Record("progression", name, std::move(params));
}

void AnalyticsBackend::DesignEvent(std::string_view name, float value) {
  if (!progressionInitialized_) {
    ++dropped_;
    Log::Warning("Analytics: design event " + std::string(name) +
                 " sent before the progression service was initialised; dropped");
    return;
  }
  nlohmann::ordered_json params = nlohmann::ordered_json::object();
  params["value"] = value;
  Record("design", name, std::move(params));
}

// The one way into the event list. A switched-off collection is counted as a drop without a
// warning, unlike an event sent before initialisation, which never gets this far.
void AnalyticsBackend::Record(std::string service, std::string_view name, nlohmann::ordered_json parameters) {
  if (!collectionEnabled_) {
    ++dropped_;
    return;
  }
  AnalyticsEvent event;
  event.time = IsoTimeUtc(clock_());
  event.service = std::move(service);
  event.name = std::string(name);
  event.parameters = std::move(parameters);
  event.map = mapName_ ? mapName_() : std::string();
  // The event is written before it is moved into the list, because the move would leave its
  // strings unspecified. A failed write still reaches the list.
  Append(event);
  events_.push_back(std::move(event));
}

std::string AnalyticsBackend::Line(const AnalyticsEvent& event) {
  nlohmann::ordered_json j;
  j["time"] = event.time;
  j["service"] = event.service;
  j["name"] = event.name;
  j["parameters"] = event.parameters;
  j["map"] = event.map;
  // Names come from map data and entity names; a broken byte must not stop the line.
  return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// Opens and closes the file for each event. With no folder set it returns at once, and neither the
// unwritten count nor the failure state changes.
void AnalyticsBackend::Append(const AnalyticsEvent& event) {
  if (folder_.empty()) return;
  const std::filesystem::path path = file();
  std::string problem;
  if (writeFailure_) {
    problem = "writing is failing (injected)";
  } else {
    // Cleared so that an error left by an earlier call is not reported as the reason for this
    // failure.
    errno = 0;
    std::ofstream out(path, std::ios::app | std::ios::binary);
    if (out) out << Line(event) << '\n';
    // The line may still sit in the stream's buffer; flushing brings a write error out before the
    // stream is tested.
    out.flush();
    if (!out) problem = errno != 0 ? std::strerror(errno) : "the write failed";
  }
  if (problem.empty()) {
    failing_ = false;
    return;
  }
  ++unwritten_;
  // Three failures in a row add 3 to the unwritten count but log one warning; a success in between
  // allows the next warning.
  if (!failing_) {
    failing_ = true;
    Log::Warning(path.string() + ": cannot append an analytics event (" + problem +
                 "); events are kept in memory until writing works again");
  }
}

}  // namespace freshstand
