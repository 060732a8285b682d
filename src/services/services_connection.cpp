/*
 * Sends the game's milestones to the analytics service and switches that service's collection on.
 * The five labelled methods only name a milestone; Send finds its names in one constant table by
 * milestone and current map, then logs two events. Start claims the shared `instance` slot, keeps
 * its entity across map changes and enables collection once the dependency check reports the
 * service as available.
 */
#include "services/services_connection.hpp"

#include <array>

#include "platform/log/log.hpp"
#include "platform/world/world.hpp"
#include "services/game_services.hpp"

namespace freshstand {

namespace {

using Names = ServicesConnection::EventNames;

// Map 1 (juice) and map 2 (ice cream) names, letter for letter as the
// dashboards know them, the odd space in the juice map's player event included.
struct MilestoneNames {
  Names juice;
  Names icecream;
};
// A row is picked by the numeric value of Milestone, so the rows must stay in the order of that
// enum and a new milestone needs a row here. Within a row each map lists first, parameter, prefix.
constexpr std::array<MilestoneNames, 5> kNames{{
    {{"Juice_Unlock_Items_", "Juice_Unlock_Items_", "Juice_Unlock_Items_"},
     {"Icecream_Unlock_Items_", "Icecream_Unlock_Items_", "Icecream_Unlock_Items_"}},
    {{"Juice_Upgrade_Items_", "Juice_Upgrade_Items_", "Juice_Upgrade_Items_"},
     {"Icecream_Upgrade_Items_", "Icecream_Upgrade_Items_", "Icecream_Upgrade_Items_"}},
    {{"Juice_Hire_Cashier_", "Juice_Hire_Cashier", "Juice_Hire_Cashier_"},
     {"Icecream_Hire_Cashier_", "Icecream_Hire_Cashier", "Icecream_Hire_Cashier_"}},
    {{"Juice_Buy_Worker_", "Juice_Buy_Worker", "Juice_Buy_Worker_"},
     {"Icecream_Buy_Worker_", "Icecream_Buy_Worker", "Icecream_Buy_Worker_"}},
    {{"Juice _Buy_Player_", "Juice_Buy_Player", "Juice_Buy_Player_"},
     {"Icecream_Buy_Player_", "Icecream_Buy_Player", "Icecream_Buy_Player_"}},
}};

constexpr int kJuiceMap = 1;
constexpr int kIcecreamMap = 2;

}  // namespace

// The milestone is the row index: BuyWorker is 3 and picks the fourth row. The result points into
// the constant table, so it stays valid for the whole run.
const Names* ServicesConnection::NamesFor(Milestone milestone, int mapIndex) {
  const MilestoneNames& names = kNames[static_cast<std::size_t>(milestone)];
  if (mapIndex == kJuiceMap) return &names.juice;
  if (mapIndex == kIcecreamMap) return &names.icecream;
  return nullptr;
}

void ServicesConnection::Start() {
  // With the slot taken, a later component stops here: it is not made persistent and starts no
  // second check.
  if (instance) return;
  instance = this;
  world().MarkPersistent(entity());

  // The callback holds a handle instead of `this`, so an answer that comes after the component is
  // gone finds null and does nothing.
  Handle<ServicesConnection> self(this);
  GameServices(world()).analytics().CheckDependencies([self](DependencyStatus status) {
    ServicesConnection* connection = self.get();
    if (!connection) return;
    AnalyticsBackend& analytics = GameServices(connection->world()).analytics();
    if (status == DependencyStatus::Available) {
      Log::Info("Analytics: the service is available");
      analytics.SetCollectionEnabled(true);
      analytics.LogLogin();
    } else {
      Log::Error("Analytics: could not resolve all dependencies: " +
                 std::string(DependencyStatusName(status)));
      Log::Error("Analytics: the service is not safe to use");
    }
  });
}

// Hire_Cashier("2") on map 2 logs "Icecream_Hire_Cashier_" with {"Icecream_Hire_Cashier": "2"},
// then "Icecream_Hire_Cashier_2".
void ServicesConnection::Send(Milestone milestone, const std::string& story) {
  const Names* names = NamesFor(milestone, MapIndex(world()));
  if (!names) return;
  AnalyticsBackend& analytics = GameServices(world()).analytics();
  analytics.LogEvent(names->first, {{std::string(names->parameter), story}});
  analytics.LogEvent(std::string(names->prefix) + story);
}

void ServicesConnection::Unlock_Items(const std::string& _Story) { Send(Milestone::UnlockItems, _Story); }
void ServicesConnection::Upgrade_Items(const std::string& _Story) { Send(Milestone::UpgradeItems, _Story); }
void ServicesConnection::Hire_Cashier(const std::string& _Story) { Send(Milestone::HireCashier, _Story); }
void ServicesConnection::Buy_Worker(const std::string& _Story) { Send(Milestone::BuyWorker, _Story); }
void ServicesConnection::Buy_Player(const std::string& _Story) { Send(Milestone::BuyPlayer, _Story); }

void ServicesConnection::Show_Reward() { GameServices(world()).analytics().LogEvent("Icecream_RewardClick"); }

void ServicesConnection::ApprouchingMemory() {
  GameServices(world()).analytics().LogEvent("ApprouchingMemory");
}

}  // namespace freshstand
