/*
 * Turns game milestones into events on the world's analytics service, which every sending method
 * reaches through GameServices at the time of the call. Awake either claims the shared instance
 * slot or sets `duplicate_`, and Start acts on that flag. Methods that take a level number send a
 * single name built by LevelName.
 */
#include "services/analytics_mediator.hpp"

#include "platform/log/log.hpp"
#include "platform/world/world.hpp"
#include "services/game_services.hpp"

namespace freshstand {

namespace {
constexpr int kJuiceMap = 1;
constexpr int kIcecreamMap = 2;
}  // namespace

void AnalyticsMediator::Awake() {
  // Returning here leaves the first holder in the slot and keeps a duplicate from initialising
  // progression again or being marked persistent.
  if (instance && instance.get() != this) {
    duplicate_ = true;  // removed when it first runs: a caller may still hold it now
    return;
  }
  GameServices(world()).analytics().InitializeProgression();
  instance = this;
  world().MarkPersistent(entity());
  Log::Info("Done_Initialization");
}

void AnalyticsMediator::Start() {
  if (duplicate_) world().Destroy(entity());
}

std::string AnalyticsMediator::LevelName(int LevelNumber) {
  // Widened before adding 1 so that the largest int can't overflow. Level 0 gives "QEL_Level_1".
  return "QEL_Level_" + std::to_string(static_cast<long long>(LevelNumber) + 1);
}

void AnalyticsMediator::LogGA_Event_Complete(const std::string& /*Level*/, const std::string& sublevels) {
  const int map = MapIndex(world());
  // The current map decides both whether anything is sent and the first part, so the check must
  // come before the choice below, which treats anything but the juice map as ice cream.
  if (map != kJuiceMap && map != kIcecreamMap) return;
  GameServices(world()).analytics().ProgressionEvent(ProgressionStatus::Complete,
                                                     map == kJuiceMap ? "Juice" : "Icecream", sublevels);
}

void AnalyticsMediator::LogGA_Event_Start(const std::string& Level, const std::string& sublevels) {
  GameServices(world()).analytics().ProgressionEvent(ProgressionStatus::Start, Level, sublevels);
}

void AnalyticsMediator::LogGA_Event_Fail(const std::string& Level, const std::string& sublevels) {
  GameServices(world()).analytics().ProgressionEvent(ProgressionStatus::Fail, Level, sublevels);
}

void AnalyticsMediator::AnalyticsSendLevelStart(int LevelNumber) {
  GameServices(world()).analytics().ProgressionEvent(ProgressionStatus::Start, LevelName(LevelNumber));
}

void AnalyticsMediator::AnalyticsSendLevelComplete(int LevelNumber) {
  GameServices(world()).analytics().ProgressionEvent(ProgressionStatus::Complete, LevelName(LevelNumber));
}

void AnalyticsMediator::AnalyticsSendLevelFail(int LevelNumber) {
  GameServices(world()).analytics().ProgressionEvent(ProgressionStatus::Fail, LevelName(LevelNumber));
}

void AnalyticsMediator::LogGA_Event(const std::string& info, float Value) {
  GameServices(world()).analytics().DesignEvent(info, Value);
}

}  // namespace freshstand
