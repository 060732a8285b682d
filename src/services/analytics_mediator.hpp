#pragma once
// The progression-analytics connection: started once per run (a second one
// removes its own entity), it survives map changes and reports milestones as
// progression events. The game calls only LogGA_Event_Complete, whose first
// part is the map ("Juice" on map 1, "Icecream" on map 2; nothing is sent on
// other maps). Callers check that `instance` is set and skip the call otherwise.

#include <string>
#include <string_view>

#include "core/instance_slot.hpp"
#include "platform/world/component.hpp"
#include "platform/world/handle.hpp"

namespace freshstand {

class AnalyticsMediator : public Component {
 public:
  std::string_view TypeName() const override { return "AnalyticsMediator"; }

  inline static InstanceSlot<AnalyticsMediator> instance;

  void Awake() override;
  void Start() override;

  // `Level` is not used: the map gives the first part.
  void LogGA_Event_Complete(const std::string& Level, const std::string& sublevels);
  void LogGA_Event_Start(const std::string& Level, const std::string& sublevels);
  void LogGA_Event_Fail(const std::string& Level, const std::string& sublevels);
  // One part, "QEL_Level_" + (LevelNumber + 1).
  void AnalyticsSendLevelStart(int LevelNumber);
  void AnalyticsSendLevelComplete(int LevelNumber);
  void AnalyticsSendLevelFail(int LevelNumber);
  // A design event with a number.
  void LogGA_Event(const std::string& info, float Value);

  // "QEL_Level_{LevelNumber + 1}".
  static std::string LevelName(int LevelNumber);

 private:
  bool duplicate_ = false;
};

}  // namespace freshstand
