// Analytics: the milestone events and their map-prefixed names, progression
// events, the JSON lines of analytics.jsonl across restarts, and the
// injected failures (dependencies, writing).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "services/analytics_mediator.hpp"
#include "services/services_connection.hpp"
#include "services_rig.hpp"

namespace freshstand {
namespace {

using testing::LogCapture;
using testing::ReadLines;
using testing::ServicesRig;
using testing::TempFolder;

// The events a run sent after the start-up's login, as (name, parameters) pairs.
struct Sent {
  std::string name;
  // An ordered object compares its keys in sequence too, so expected parameters must be written in
  // the order in which they are sent.
  nlohmann::ordered_json parameters;
  friend bool operator==(const Sent&, const Sent&) = default;
};
std::vector<Sent> EventsOf(const AnalyticsBackend& analytics, const std::string& service = "events") {
  std::vector<Sent> out;
  for (const AnalyticsEvent& e : analytics.events()) {
    // The login is skipped because it comes from starting the connection, not from the call under
    // test; the service name keeps the separate event streams apart.
    if (e.service == service && e.name != "login") out.push_back({e.name, e.parameters});
  }
  return out;
}
// The double braces matter: a list of pairs that start with a string becomes an object, while a
// single pair of braces would give an array of two strings.
nlohmann::ordered_json Param(const std::string& name, const std::string& value) { return {{name, value}}; }
// An explicit empty object, since a default JSON value is null and would not equal the empty
// parameters of an event.
const nlohmann::ordered_json kNone = nlohmann::ordered_json::object();

// A run with the analytics connection started.
class AnalyticsRun {
 public:
  explicit AnalyticsRun(const std::filesystem::path& folder = {}, int map = 1)
      : rig(folder, "JuiceMap", map) {
    connection = &rig.world.CreateEntity("Analytics").AddComponent<ServicesConnection>();
    mediator = &rig.world.CreateEntity("Progression").AddComponent<AnalyticsMediator>();
    rig.Frames(2);  // started; the dependency check has answered
  }
  AnalyticsBackend& analytics() { return rig.services.analytics(); }

  // The rig owns the world, and the two pointers below point into it, so they are valid only while
  // the rig lives and their components have not been removed.
  ServicesRig rig;
  ServicesConnection* connection = nullptr;
  AnalyticsMediator* mediator = nullptr;
};

TEST(ServicesAnalytics, MilestoneEventsCarryTheMapInTheirNames) {
  using Op = void (ServicesConnection::*)(const std::string&);
  struct Case {
    const char* what;
    Op op;
    int map;
    std::string label;
    std::vector<Sent> sent;
  };
  // Each call on map 1 or 2 should send a pair: a general event with the label as its parameter,
  // then one with the label in its name and no parameters. For example, "Pad1" on map 2 gives
  // Icecream_Upgrade_Items_ and Icecream_Upgrade_Items_Pad1. Unlock and upgrade parameter keys
  // keep the trailing underscore; the cashier, worker and player keys drop it. An empty list means
  // that the map sends nothing.
  const std::vector<Case> cases = {
      {"unlock, juice",
       &ServicesConnection::Unlock_Items,
       1,
       "Kitchen",
       {{"Juice_Unlock_Items_", Param("Juice_Unlock_Items_", "Kitchen")},
        {"Juice_Unlock_Items_Kitchen", kNone}}},
      {"unlock, ice cream",
       &ServicesConnection::Unlock_Items,
       2,
       "Kitchen",
       {{"Icecream_Unlock_Items_", Param("Icecream_Unlock_Items_", "Kitchen")},
        {"Icecream_Unlock_Items_Kitchen", kNone}}},
      {"unlock, fruit map", &ServicesConnection::Unlock_Items, 3, "Kitchen", {}},
      {"upgrade, juice",
       &ServicesConnection::Upgrade_Items,
       1,
       "JuiceMachine2",
       {{"Juice_Upgrade_Items_", Param("Juice_Upgrade_Items_", "JuiceMachine2")},
        {"Juice_Upgrade_Items_JuiceMachine2", kNone}}},
      {"upgrade, ice cream",
       &ServicesConnection::Upgrade_Items,
       2,
       "Pad1",
       {{"Icecream_Upgrade_Items_", Param("Icecream_Upgrade_Items_", "Pad1")},
        {"Icecream_Upgrade_Items_Pad1", kNone}}},
      {"cashier, juice",
       &ServicesConnection::Hire_Cashier,
       1,
       "Cashier",
       {{"Juice_Hire_Cashier_", Param("Juice_Hire_Cashier", "Cashier")},
        {"Juice_Hire_Cashier_Cashier", kNone}}},
      {"cashier, ice cream",
       &ServicesConnection::Hire_Cashier,
       2,
       "Cashier",
       {{"Icecream_Hire_Cashier_", Param("Icecream_Hire_Cashier", "Cashier")},
        {"Icecream_Hire_Cashier_Cashier", kNone}}},
      {"worker, juice",
       &ServicesConnection::Buy_Worker,
       1,
       "Worker_1",
       {{"Juice_Buy_Worker_", Param("Juice_Buy_Worker", "Worker_1")}, {"Juice_Buy_Worker_Worker_1", kNone}}},
      {"worker, ice cream",
       &ServicesConnection::Buy_Worker,
       2,
       "Speed_2",
       {{"Icecream_Buy_Worker_", Param("Icecream_Buy_Worker", "Speed_2")},
        {"Icecream_Buy_Worker_Speed_2", kNone}}},
      {"player speed 2, juice",
       &ServicesConnection::Buy_Player,
       1,
       "Speed_2",
       {{"Juice _Buy_Player_", Param("Juice_Buy_Player", "Speed_2")}, {"Juice_Buy_Player_Speed_2", kNone}}},
      {"player capacity, ice cream",
       &ServicesConnection::Buy_Player,
       2,
       "Capacity_Rewarded",
       {{"Icecream_Buy_Player_", Param("Icecream_Buy_Player", "Capacity_Rewarded")},
        {"Icecream_Buy_Player_Capacity_Rewarded", kNone}}},
      {"player, splash", &ServicesConnection::Buy_Player, 0, "Speed_1", {}},
  };
  for (const Case& c : cases) {
    // A fresh run for each case keeps events of earlier cases out of the comparison, which covers
    // the whole list and its order.
    AnalyticsRun run({}, c.map);
    (run.connection->*c.op)(c.label);
    EXPECT_EQ(EventsOf(run.analytics()), c.sent) << c.what;
  }
}

TEST(ServicesAnalytics, RewardClicksAndTheMemoryEventAreNamedTheSameOnEveryMap) {
  for (int map : {1, 2, 3}) {
    AnalyticsRun run({}, map);
    run.connection->Show_Reward();
    run.connection->ApprouchingMemory();
    const std::vector<Sent> expected = {{"Icecream_RewardClick", kNone}, {"ApprouchingMemory", kNone}};
    EXPECT_EQ(EventsOf(run.analytics()), expected) << "map " << map;
  }
}

TEST(ServicesAnalytics, TheConnectionLogsInOnceAndSurvivesMapChanges) {
  AnalyticsRun run;
  const auto& events = run.analytics().events();
  // The login is the sole event so far, so the same count further down proves that the second
  // connection sent none.
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].name, "login");
  EXPECT_EQ(ServicesConnection::instance.get(), run.connection);
  EXPECT_EQ(run.connection->entity().scene(), kPersistentScene);

  // Another map's connection finds one running and stays out of the way.
  auto& second = run.rig.world.CreateEntity("Analytics2").AddComponent<ServicesConnection>();
  // These frames give the second connection its chance to start; it keeps its entity but neither
  // takes over the instance nor moves to the persistent scene.
  run.rig.Frames(2);
  EXPECT_EQ(ServicesConnection::instance.get(), run.connection);
  EXPECT_NE(second.entity().scene(), kPersistentScene);
  EXPECT_EQ(run.analytics().events().size(), 1u);

  // A second progression connection removes itself.
  Handle<Entity> extra(&run.rig.world.CreateEntity("Progression2"));
  extra->AddComponent<AnalyticsMediator>();
  run.rig.Frames(1);
  // The handle reads as empty once its entity is gone, where a plain reference would dangle; that
  // is why the entity is held this way.
  EXPECT_FALSE(extra);
  EXPECT_EQ(AnalyticsMediator::instance.get(), run.mediator);
}

TEST(ServicesAnalytics, UnavailableDependenciesAreLoggedAndEventsStillGo) {
  // The rig is built directly because AnalyticsRun would start the connection before the
  // dependency status could be set.
  ServicesRig rig;
  rig.services.analytics().SetDependencyStatus(DependencyStatus::UnavailableMissing);
  // Capturing must begin before the connection starts, or the messages of its dependency check
  // would be missed.
  LogCapture log;
  auto& connection = rig.world.CreateEntity("Analytics").AddComponent<ServicesConnection>();
  rig.Frames(2);
  EXPECT_EQ(log.Count("could not resolve all dependencies: UnavailableMissing"), 1);
  EXPECT_EQ(log.Count("not safe to use"), 1);
  EXPECT_TRUE(rig.services.analytics().events().empty()) << "no login";
  connection.Unlock_Items("Door");
  // The failed check holds back the login alone: one unlock still yields its usual two events.
  EXPECT_EQ(rig.services.analytics().events().size(), 2u);
}

TEST(ServicesAnalytics, ProgressionEventsNameTheMapOnCompletion) {
  struct Case {
    int map;
    std::vector<Sent> sent;
  };
  // Builds the expected event, such as Complete:Juice:Area_UnlockKitchen, with the same two parts
  // repeated in the parameters.
  const auto complete = [](const char* part1, const char* part2) {
    return Sent{std::string("Complete:") + part1 + ":" + part2,
                {{"status", "Complete"}, {"progression01", part1}, {"progression02", part2}}};
  };
  const std::vector<Case> cases = {
      {1, {complete("Juice", "Area_UnlockKitchen")}},
      {2, {complete("Icecream", "Area_UnlockKitchen")}},
      {3, {}},
  };
  for (const Case& c : cases) {
    AnalyticsRun run({}, c.map);
    // The first argument must not show up in the result: the first part comes from the map, and
    // map 3 sends nothing.
    run.mediator->LogGA_Event_Complete("ignored", "Area_UnlockKitchen");
    EXPECT_EQ(EventsOf(run.analytics(), "progression"), c.sent) << "map " << c.map;
  }
}

TEST(ServicesAnalytics, LevelAndDesignEvents) {
  AnalyticsRun run({}, 3);
  // Levels are passed counting from zero and named from one, so 0 becomes QEL_Level_1, 4 becomes
  // QEL_Level_5 and -1 becomes QEL_Level_0.
  run.mediator->AnalyticsSendLevelStart(0);
  run.mediator->AnalyticsSendLevelComplete(4);
  run.mediator->AnalyticsSendLevelFail(-1);
  // Unlike completion, start and fail use the caller's first part, so they are sent on map 3 as
  // well.
  run.mediator->LogGA_Event_Start("Juice", "Tutorial");
  run.mediator->LogGA_Event_Fail("Juice", "Tutorial");
  run.mediator->LogGA_Event("CashSpent", 12.5f);
  std::vector<std::string> names;
  for (const Sent& s : EventsOf(run.analytics(), "progression")) names.push_back(s.name);
  const std::vector<std::string> expected = {"Start:QEL_Level_1", "Complete:QEL_Level_5", "Fail:QEL_Level_0",
                                             "Start:Juice:Tutorial", "Fail:Juice:Tutorial"};
  EXPECT_EQ(names, expected);
  const std::vector<Sent> design = EventsOf(run.analytics(), "design");
  ASSERT_EQ(design.size(), 1u);
  EXPECT_EQ(design[0].name, "CashSpent");
  // 12.5 has an exact binary form, so passing through a float loses nothing and plain equality
  // holds.
  EXPECT_EQ(design[0].parameters["value"], 12.5);
}

TEST(ServicesAnalytics, EveryEventIsAJsonLineAndRestartsAppend) {
  TempFolder data("analytics");
  {
    // The block ends this run before the next one opens the same folder, as a restart would; the
    // folder itself outlives both.
    AnalyticsRun run(data.path(), 1);
    run.connection->Buy_Player("Speed_2");
  }
  {
    AnalyticsRun run(data.path(), 2);
    // The rig starts with the name JuiceMap, so the name has to change before the unlock for its
    // lines to carry IceCreamMap.
    run.rig.SetMap("IceCreamMap", 2);
    run.connection->Unlock_Items("Door");
  }
  const std::vector<std::string> lines = ReadLines(data / "analytics.jsonl");
  ASSERT_EQ(lines.size(), 6u);  // login and two events, twice
  std::vector<std::string> names;
  for (const std::string& line : lines) {
    const auto j = nlohmann::json::parse(line);  // one whole JSON object per line
    ASSERT_TRUE(j.is_object()) << line;
    for (const char* key : {"time", "service", "name", "parameters", "map"})
      EXPECT_TRUE(j.contains(key)) << line;
    // The closing Z marks the time as UTC.
    EXPECT_EQ(j["time"].get<std::string>().back(), 'Z');
    names.push_back(j["name"]);
  }
  const std::vector<std::string> expected = {"login", "Juice _Buy_Player_",     "Juice_Buy_Player_Speed_2",
                                             "login", "Icecream_Unlock_Items_", "Icecream_Unlock_Items_Door"};
  EXPECT_EQ(names, expected);
  const auto second = nlohmann::json::parse(lines[1]);
  EXPECT_EQ(second["parameters"], (nlohmann::json{{"Juice_Buy_Player", "Speed_2"}}));
  EXPECT_EQ(second["map"], "JuiceMap");
  EXPECT_EQ(nlohmann::json::parse(lines[5])["map"], "IceCreamMap");
}

TEST(ServicesAnalytics, AFailingDiskIsReportedOnceAndEventsStayInMemory) {
  TempFolder data("analytics-fail");
  // The login is written during this start-up, before the failure is switched on, which is why it
  // is in the file later.
  AnalyticsRun run(data.path());
  LogCapture log;
  run.analytics().SetWriteFailure(true);
  run.connection->Unlock_Items("A");
  run.connection->Unlock_Items("B");
  EXPECT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.Count("analytics.jsonl: cannot append"), 1);
  // A and B send two events each, so four go unwritten; with the login, memory holds five.
  EXPECT_EQ(run.analytics().unwrittenEvents(), 4);
  EXPECT_EQ(run.analytics().events().size(), 5u);

  run.analytics().SetWriteFailure(false);
  run.connection->Unlock_Items("C");
  // Writing resumes with C's two events; the four that failed are not written afterwards, though
  // they stay in memory.
  EXPECT_EQ(ReadLines(data / "analytics.jsonl").size(), 3u);  // login and the last two
  EXPECT_EQ(log.lines.size(), 1u);

  // A folder that cannot be written is the same failure, not a crash.
  run.rig.services.SetDataFolder(data / "missing" / "deeper");
  run.connection->Unlock_Items("D");
  // The new failure adds one more log line for D's two events together.
  EXPECT_EQ(log.lines.size(), 2u);
  // The login and two events each for A, B, C and D make nine, whether or not they reached the
  // disk.
  EXPECT_EQ(run.analytics().events().size(), 9u);
}

}  // namespace
}  // namespace freshstand
