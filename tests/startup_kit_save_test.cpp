// The component kit's start-up: Bootstrap initialises its lists in order, and
// SaveSystem keeps the kit's record under "data_key", mending a stored
// document that cannot be read.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/global_data.hpp"
#include "core/startup/bootstrap.hpp"
#include "core/startup/save_system.hpp"
#include "platform/log/log.hpp"
#include "platform/world/world.hpp"

namespace freshstand {
namespace {

using Quenholt::Initializable;
using Quenholt::PlayerData;
using Quenholt::SaveSystem;
using Ravelin::Scripts::Systems::Bootstrap;

// Runs SaveSystem and Bootstrap inside a small World, with GlobalData bound to a PrefStore that a
// test can fill beforehand and read back afterwards. The save tests compare the stored text
// itself, so member order and spacing count as well as values. Log lines of warning level or above
// are gathered in the fixture, which lets a test demand silence or exactly one complaint. The
// Bootstrap test uses probes that note their entity's name, so call order can be read from one
// list.
constexpr const char* kDefaultDocument =
    R"({"Sounds":true,"Vibration":true,"ResourcesCounts":[],"UnlockableItemsData":[],"UpgradableItemsData":[]})";

class KitStartupTest : public ::testing::Test {
 protected:
  KitStartupTest() {
    Log::SetSink([this](LogLevel level, std::string_view line) {
      if (level >= LogLevel::Warning) problems.emplace_back(line);
    });
  }
  // The sink captures this fixture, so it is removed before problems and the other members are
  // destroyed; a later log line would otherwise write into a dead vector.
  ~KitStartupTest() override { Log::SetSink({}); }

  // A save system initialised the way a Bootstrap does it.
  SaveSystem& Initialized() {
    // A second call adds another SaveSystem beside the first, and Instance then points to the one
    // initialised last.
    SaveSystem& save = world.CreateEntity("Kit").AddComponent<SaveSystem>();
    save.Initialize();
    return save;
  }
  std::string Stored(std::string_view key) const { return store.GetString(key); }

  // Declared in order of dependence: data refers to store, and world is destroyed ahead of both.
  PrefStore store;
  GlobalData::Binding data{store, [] { return std::string("JuiceMap"); }};
  World world;
  std::vector<std::string> problems;
};

TEST_F(KitStartupTest, AFreshStoreGetsTheDefaultRecordAtOnce) {
  SaveSystem& save = Initialized();
  EXPECT_EQ(SaveSystem::Instance.get(), &save);
  EXPECT_EQ(save.Data, PlayerData{});
  EXPECT_EQ(Stored("data_key"), kDefaultDocument) << "members in the kit's order";
  EXPECT_TRUE(problems.empty());
}

TEST_F(KitStartupTest, TheRecordSurvivesASaveAndALoad) {
  SaveSystem& first = Initialized();
  first.Data.Sounds = false;
  first.Data.ResourcesCounts = {120, 0};
  first.Data.UnlockableItemsData = {{3, true}, {4, false}};
  first.Data.UpgradableItemsData = {{1, 2}};
  first.SaveData();
  EXPECT_EQ(Stored("data_key"),
            R"({"Sounds":false,"Vibration":true,"ResourcesCounts":[120,0],)"
            R"("UnlockableItemsData":[{"Id":3,"IsUnlocked":true},{"Id":4,"IsUnlocked":false}],)"
            R"("UpgradableItemsData":[{"Id":1,"UpgradeLevel":2}]})");

  SaveSystem& second = Initialized();
  EXPECT_EQ(second.Data, first.Data);
  EXPECT_EQ(SaveSystem::Instance.get(), &second);
}

TEST_F(KitStartupTest, MissingMembersTakeTheirDefaultsAndUnknownOnesAreIgnored) {
  // Sounds is absent and ResourcesCounts is null, and both count as missing; Vibration is false,
  // unlike its default, which shows that the document was really read.
  store.SetString("data_key", R"({"Vibration":false,"Coins":7,"ResourcesCounts":null})");
  const SaveSystem& save = Initialized();
  EXPECT_TRUE(save.Data.Sounds);
  EXPECT_FALSE(save.Data.Vibration);
  EXPECT_TRUE(save.Data.ResourcesCounts.empty());
  EXPECT_TRUE(problems.empty());
  EXPECT_FALSE(store.HasKey("data_key.damaged"));
}

TEST_F(KitStartupTest, ADamagedDocumentIsKeptAsideAndTheRecordStartsAfresh) {
  struct Case {
    const char* text;
    const char* place;  // what the log line names
  };
  // Places count from zero. The last text holds 9999999999, beyond the 2147483647 that a 32-bit
  // signed integer can reach.
  const Case cases[] = {
      {R"({"Sounds":true,)", "syntax error"},
      {"[1, 2]", "document: expected an object"},
      {R"({"Sounds":"yes"})", "Sounds: expected true or false"},
      {R"({"ResourcesCounts":[1, 2.5]})", "ResourcesCounts[1]: expected an integer"},
      {R"({"UnlockableItemsData":[{"Id":3,"IsUnlocked":true},{"Id":"a"}]})", "UnlockableItemsData[1].Id"},
      {R"({"UpgradableItemsData":[{"Id":1,"UpgradeLevel":9999999999}]})",
       "UpgradableItemsData[0].UpgradeLevel"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    problems.clear();
    store.SetString("data_key", c.text);
    const SaveSystem& save = Initialized();
    // One bad value drops the whole record: the valid entry with Id 3 is not kept either.
    EXPECT_EQ(save.Data, PlayerData{});
    EXPECT_EQ(Stored("data_key.damaged"), c.text);
    EXPECT_EQ(Stored("data_key"), kDefaultDocument);
    ASSERT_THAT(problems, ::testing::SizeIs(1));
    EXPECT_THAT(problems[0], ::testing::HasSubstr("\"data_key\""));
    EXPECT_THAT(problems[0], ::testing::HasSubstr(c.place));
  }
}

// Records each initialisation; one with `fails` set throws instead.
class Probe final : public Initializable {
 public:
  std::vector<std::string>* log = nullptr;
  bool fails = false;
  void Initialize() override {
    if (fails) throw std::runtime_error("no settings");
    log->push_back(entity().name());
  }
};

TEST_F(KitStartupTest, BootstrapInitialisesEachListInOrderAndAFailureStopsItsList) {
  std::vector<std::string> order;
  const auto probe = [&](const char* name, bool fails = false) {
    Probe& p = world.CreateEntity(name).AddComponent<Probe>();
    p.log = &order;
    p.fails = fails;
    return Handle<Initializable>(&p);
  };
  const Handle<Initializable> gone = probe("Gone");
  // Leaves gone as a handle whose target has been destroyed, which Bootstrap has to pass over just
  // as it does nullptr.
  world.Destroy(gone->entity());
  world.Frame(0.01);

  // The batch holds back waking until EndBatch, so both lists are filled by the time Bootstrap
  // reads them.
  world.BeginBatch();
  Bootstrap& boot = world.CreateEntity("Bootstrap").AddComponent<Bootstrap>();
  boot._scriptsToInitializeOnAwake = {probe("B"), nullptr, probe("A"), gone};
  boot._scriptsToInitializeOnStart = {probe("C"), probe("Broken", true), probe("D")};
  world.EndBatch();
  EXPECT_THAT(order, ::testing::ElementsAre("B", "A")) << "on waking, empty entries skipped";

  // The start list waits for this frame; Broken's exception is logged once and does not escape
  // Frame.
  world.Frame(0.01);
  EXPECT_THAT(order, ::testing::ElementsAre("B", "A", "C")) << "D is not reached";
  ASSERT_THAT(problems, ::testing::SizeIs(1));
  EXPECT_THAT(problems[0], ::testing::HasSubstr("Broken"));
}

}  // namespace
}  // namespace freshstand
