// Scenes by build index: switching maps, persistent entities, broken scene
// files that keep the current scene, loading inside a frame, asynchronous loads.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/log/log.hpp"
#include "platform/maps/scene_manager.hpp"
#include "platform/world/world.hpp"

namespace freshstand {
namespace {

namespace fs = std::filesystem;
const fs::path kSceneList = fs::path(FRESHSTAND_TEST_DATA_DIR) / "maps" / "scenes" / "maps.json";

// Trackers are created by the loader and hold no pointer to the fixture, so they report to this
// shared list. It outlives each test, which is why the fixture clears it first.
std::vector<std::string>& Events() {
  static std::vector<std::string> events;
  return events;
}

class Tracker : public Component {
 public:
  std::string label;
  void Awake() override { Events().push_back("awake " + label); }
  void OnDestroy() override { Events().push_back("destroy " + label); }
};

// Asks for a scene from inside a frame and notes which scene is active late in that frame.
class Switcher : public Component {
 public:
  SceneManager* scenes = nullptr;
  // 0 means no request, so this component cannot ask for build index 0.
  int target = 0;
  std::string sceneAtLateUpdate;
  void Update() override {
    if (target != 0) scenes->LoadScene(target);
  }
  void LateUpdate() override {
    if (target != 0) sceneAtLateUpdate = scenes->activeSceneName();
    // Cleared after the name is noted, so later frames neither load again nor overwrite it.
    target = 0;
  }
};

class SceneManagerTest : public ::testing::Test {
 protected:
  SceneManagerTest() {
    types.Component<Tracker>("Tracker").Field("label", &Tracker::label);
    Events().clear();
    // Keeps errors and drops other levels. The sink is shared by the process and captures this
    // fixture, so the destructor has to remove it before `logged` goes away.
    Log::SetSink([this](LogLevel level, std::string_view line) {
      if (level == LogLevel::Error) logged.emplace_back(line);
    });
    const LoadResult list = scenes.LoadSceneList(kSceneList);
    EXPECT_TRUE(list.ok) << list.error;
    scenes.OnSceneUnloading([](int index, const std::string& name) {
      Events().push_back("unloading " + std::to_string(index) + " " + name);
    });
    scenes.OnSceneLoaded([](int index, const std::string& name) {
      Events().push_back("loaded " + std::to_string(index) + " " + name);
    });
  }
  ~SceneManagerTest() override { Log::SetSink({}); }

  // The registry and the world come before `scenes`, which is built from them and must be
  // destroyed first.
  TypeRegistry types;
  World world;
  SceneManager scenes{world, types};
  std::vector<std::string> logged;
};

TEST_F(SceneManagerTest, SwitchingUnloadsTheOldMapAndKeepsPersistentEntities) {
  Entity& keeper = world.CreateEntity("Keeper");
  world.MarkPersistent(keeper);
  EXPECT_EQ(scenes.sceneCount(), 5u);
  EXPECT_EQ(scenes.activeSceneIndex(), -1);

  ASSERT_TRUE(scenes.LoadScene(1).ok);
  EXPECT_EQ(scenes.activeSceneIndex(), 1);
  EXPECT_EQ(scenes.activeSceneName(), "FirstMap");
  const Handle<Entity> shop = world.FindPath("Shop");
  const Handle<Entity> counter = world.FindPath("Shop/Counter");
  ASSERT_TRUE(shop && counter);
  EXPECT_EQ(shop->scene(), world.activeScene());

  ASSERT_TRUE(scenes.LoadScene(2).ok);
  EXPECT_EQ(scenes.activeSceneIndex(), 2);
  EXPECT_EQ(scenes.activeSceneName(), "SecondMap");
  // SecondMap has a Shop of its own, so a path lookup would still succeed; the old handles are
  // what show that the first map's entities are gone.
  EXPECT_FALSE(shop);
  EXPECT_FALSE(counter);
  EXPECT_NE(world.FindPath("Garden"), nullptr);
  EXPECT_EQ(world.FindPath("Shop")->scene(), world.activeScene());
  EXPECT_TRUE(keeper.alive());
  EXPECT_EQ(world.entityCount(), 3u);  // Keeper, Shop, Garden
  // The unloading callback runs while the old entities still exist, and the loaded callback after
  // the new ones are awake. Keeper has no Tracker and so adds no line.
  EXPECT_THAT(Events(), ::testing::ElementsAre("awake first", "loaded 1 FirstMap", "unloading 1 FirstMap",
                                               "destroy first", "awake second", "loaded 2 SecondMap"));
  EXPECT_TRUE(logged.empty());
}

TEST_F(SceneManagerTest, ABrokenSceneKeepsTheCurrentOne) {
  ASSERT_TRUE(scenes.LoadScene(1).ok);
  const Handle<Entity> shop = world.FindPath("Shop");
  Events().clear();

  struct Case {
    int index;
    std::string error;
  };
  // A file with a bad field, a listed file that does not exist, and an index past the list, whose
  // valid range is 0 to 4.
  const Case cases[] = {
      {3, "scenes/broken.json: Shop: Tracker.label: expected a string, got 3"},
      {4, "scenes/missing.json: cannot read the file (no such file)"},
      {9, "scenes/maps.json: no scene with build index 9 (the list has 5)"},
  };
  for (const Case& c : cases) {
    logged.clear();
    const LoadResult result = scenes.LoadScene(c.index);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, c.error);
    EXPECT_TRUE(logged.empty()) << "the caller reports a synchronous failure";
  }
  EXPECT_EQ(scenes.activeSceneIndex(), 1);
  EXPECT_EQ(scenes.activeSceneName(), "FirstMap");
  EXPECT_TRUE(shop);
  // Shop and its Counter from FirstMap: the failed scenes left no entity behind.
  EXPECT_EQ(world.entityCount(), 2u);
  EXPECT_TRUE(Events().empty());  // nothing unloaded, nothing built
}

TEST_F(SceneManagerTest, ALoadAskedForInsideAFrameHappensAtItsEnd) {
  ASSERT_TRUE(scenes.LoadScene(1).ok);
  Entity& host = world.CreateEntity("Host");
  // Host must be persistent so that the switcher can still be read after the frame has unloaded
  // the old map.
  world.MarkPersistent(host);
  Switcher& switcher = host.AddComponent<Switcher>();
  switcher.scenes = &scenes;
  switcher.target = 2;

  world.Frame(1.0 / 60);
  EXPECT_EQ(switcher.sceneAtLateUpdate, "FirstMap");  // the rest of the frame still ran in the old map
  EXPECT_EQ(scenes.activeSceneName(), "SecondMap");
  EXPECT_NE(world.FindPath("Garden"), nullptr);
}

TEST_F(SceneManagerTest, AsyncLoadAdvancesOverFramesAndWaitsForActivation) {
  ASSERT_TRUE(scenes.LoadScene(0).ok);
  const auto op = scenes.LoadSceneAsync(1);
  // Holds the load back before its switch, so the five frames below can watch progress without the
  // scene changing.
  op->allowSceneActivation = false;
  EXPECT_EQ(op->progress(), 0.f);

  std::vector<float> progress;
  for (int frame = 0; frame < 5; ++frame) {
    world.Frame(1.0 / 60);
    progress.push_back(op->progress());
  }
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  EXPECT_GT(progress.front(), 0.f);
  // While activation is held back, progress stops at 0.9; the remaining 0.1 comes with the switch.
  EXPECT_FLOAT_EQ(progress.back(), 0.9f);
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(scenes.activeSceneName(), "Splash");

  op->allowSceneActivation = true;
  // The limit of 1.0 makes a load that does not finish fail the test instead of hanging it.
  EXPECT_TRUE(world.RunUntil([&] { return op->isDone(); }, 1.0));
  EXPECT_FLOAT_EQ(op->progress(), 1.f);
  EXPECT_FALSE(op->failed());
  EXPECT_EQ(scenes.activeSceneIndex(), 1);
  EXPECT_EQ(scenes.activeSceneName(), "FirstMap");

  // An asynchronous failure has no return value to carry it, so the operation keeps it: isDone
  // turns true for a failed load too, and failed() tells the two apart.
  const auto broken = scenes.LoadSceneAsync(3);
  EXPECT_TRUE(world.RunUntil([&] { return broken->isDone(); }, 1.0));
  EXPECT_TRUE(broken->failed());
  EXPECT_EQ(broken->error(), "scenes/broken.json: Shop: Tracker.label: expected a string, got 3");
  EXPECT_EQ(scenes.activeSceneName(), "FirstMap");
}

}  // namespace
}  // namespace freshstand
