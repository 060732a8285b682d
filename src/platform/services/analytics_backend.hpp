#pragma once
// The offline analytics services: an event service (named events with string
// parameters, a dependency check, a collection switch, a login event) and a
// progression service (start / complete / fail with one or two name parts,
// and design events with a number). Every event is kept in memory and
// appended as one JSON line to `analytics.jsonl` in the data folder:
//
//   {"time":"2024-05-01T12:00:00.250Z","service":"events","name":"Juice_Unlock_Items_",
//    "parameters":{"Juice_Unlock_Items_":"Kitchen"},"map":"JuiceMap"}
//
// "service" is "events", "progression" or "design". The file is only ever
// appended to, so it keeps every run's events. A write that fails is reported
// once (until a write succeeds again); the event stays in memory. Tests
// inject the failures: an unavailable dependency check, failing writes.

#include <chrono>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace freshstand {

class ServiceQueue;

// What the event service's dependency check reports.
enum class DependencyStatus { Available, UnavailableMissing, UnavailableDisabled, UnavailableOther };
std::string_view DependencyStatusName(DependencyStatus status);

enum class ProgressionStatus { Start, Complete, Fail };
std::string_view ProgressionStatusName(ProgressionStatus status);

struct AnalyticsEvent {
  std::string time;  // ISO 8601, UTC, milliseconds
  std::string service;
  std::string name;
  nlohmann::ordered_json parameters = nlohmann::ordered_json::object();
  std::string map;  // the active map's name when it was sent
};

class AnalyticsBackend {
 public:
  using Clock = std::function<std::chrono::system_clock::time_point()>;
  using Parameters = std::vector<std::pair<std::string, std::string>>;
  static constexpr std::string_view kFileName = "analytics.jsonl";
  // The dependency check answers after this much real time (a local check, no network).
  static constexpr double kDependencyCheckSeconds = 0.0;

  explicit AnalyticsBackend(ServiceQueue& queue);

  // Where analytics.jsonl lives; empty keeps events in memory only.
  void SetFolder(std::filesystem::path folder);
  std::filesystem::path file() const;
  void SetMapSource(std::function<std::string()> mapName) { mapName_ = std::move(mapName); }
  void SetClock(Clock clock) { clock_ = std::move(clock); }

  // ---- the event service
  // Answers on the main thread, at the next delivery of the services hub.
  void CheckDependencies(std::function<void(DependencyStatus)> done);
  // While off, events are dropped (counted in droppedEvents()).
  void SetCollectionEnabled(bool enabled) { collectionEnabled_ = enabled; }
  bool collectionEnabled() const { return collectionEnabled_; }
  void LogEvent(std::string_view name, const Parameters& parameters = {});
  // The service's standard login event.
  void LogLogin() { LogEvent("login"); }

  // ---- the progression service
  void InitializeProgression();
  bool progressionInitialized() const { return progressionInitialized_; }
  // `part2` empty sends a one-part progression. Dropped with a warning before InitializeProgression.
  void ProgressionEvent(ProgressionStatus status, std::string_view part1, std::string_view part2 = {});
  void DesignEvent(std::string_view name, float value);

  // ---- failures to inject, and what was sent
  void SetDependencyStatus(DependencyStatus status) { dependencyStatus_ = status; }
  // Every append fails as a full or read-only disk would.
  void SetWriteFailure(bool fail) { writeFailure_ = fail; }
  const std::vector<AnalyticsEvent>& events() const { return events_; }
  int droppedEvents() const { return dropped_; }
  // Events that reached memory but not the file.
  int unwrittenEvents() const { return unwritten_; }

  // The JSON line of an event, without the line break.
  static std::string Line(const AnalyticsEvent& event);

 private:
  void Record(std::string service, std::string_view name, nlohmann::ordered_json parameters);
  void Append(const AnalyticsEvent& event);

  ServiceQueue& queue_;
  std::filesystem::path folder_;
  std::function<std::string()> mapName_;
  Clock clock_ = [] { return std::chrono::system_clock::now(); };
  DependencyStatus dependencyStatus_ = DependencyStatus::Available;
  bool collectionEnabled_ = true;
  bool progressionInitialized_ = false;
  bool writeFailure_ = false;
  bool failing_ = false;  // the last append failed and was reported
  std::vector<AnalyticsEvent> events_;
  int dropped_ = 0;
  int unwritten_ = 0;
};

// "2024-05-01T12:00:00.250Z".
std::string IsoTimeUtc(std::chrono::system_clock::time_point time);

}  // namespace freshstand
