#pragma once
// The event-analytics connection: started once per run, it survives map
// changes and turns the game's milestones into named events whose names carry
// the map ("Juice..." on map 1, "Icecream..." on map 2; on other maps the
// map-named events are not sent). Each labelled milestone sends two events:
// the first with one string parameter holding the label, the second named
// after the label with no parameters:
//
//   Unlock_Items("Kitchen") on map 1:
//     "Juice_Unlock_Items_" {"Juice_Unlock_Items_": "Kitchen"}
//     "Juice_Unlock_Items_Kitchen"
//
// Callers check that `instance` is set and skip the call otherwise.

#include <string>
#include <string_view>

#include "core/instance_slot.hpp"
#include "platform/world/component.hpp"
#include "platform/world/handle.hpp"

namespace freshstand {

class ServicesConnection : public Component {
 public:
  std::string_view TypeName() const override { return "ServicesConnection"; }

  inline static InstanceSlot<ServicesConnection> instance;
  bool isOK = false;  // kept for map data; nothing sets it

  void Start() override;

  void Unlock_Items(const std::string& _Story);
  void Upgrade_Items(const std::string& _Story);
  void Hire_Cashier(const std::string& _Story);
  void Buy_Worker(const std::string& _Story);
  void Buy_Player(const std::string& _Story);
  // Before a rewarded ad is requested; the same name on every map.
  void Show_Reward();
  void ApprouchingMemory();

  // The names one labelled milestone uses on one map.
  struct EventNames {
    std::string_view first;      // the event with the label as its parameter
    std::string_view parameter;  // the parameter's name
    std::string_view prefix;     // the second event is prefix + label
  };
  enum class Milestone { UnlockItems, UpgradeItems, HireCashier, BuyWorker, BuyPlayer };
  // The names on the map of build index `mapIndex`; nullptr where none are sent.
  static const EventNames* NamesFor(Milestone milestone, int mapIndex);

 private:
  void Send(Milestone milestone, const std::string& story);
};

}  // namespace freshstand
