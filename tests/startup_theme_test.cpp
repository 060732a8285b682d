// Map themes: the stored "OrangeMapTheme" switches every decoration group to
// its variant when the map starts; theme 0 and missing variants keep the
// default look.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/global_data.hpp"
#include "core/startup/load_environment_theme.hpp"
#include "platform/log/log.hpp"
#include "platform/world/world.hpp"

namespace freshstand {
namespace {

// Two objects per group, each with three variants (variant 0 shown), under one theme switcher.
class MapThemeTest : public ::testing::Test {
 protected:
  using Group = std::vector<ObjectsClass> LoadEnvironmentTheme::*;
  static constexpr int kVariants = 3;

  MapThemeTest() {
    Log::SetEnabled(true);
    Log::SetSink([this](LogLevel level, std::string_view line) {
      if (level >= LogLevel::Warning) problems.emplace_back(line);
    });
  }
  ~MapThemeTest() override {
    Log::SetSink({});
    Log::SetEnabled(false);
  }

  ObjectsClass Object(const std::string& name, int variants) {
    ObjectsClass object;
    Entity& root = world.CreateEntity(name);
    for (int v = 0; v < variants; ++v) {
      Entity& look = world.CreateEntity("Theme" + std::to_string(v), &root);
      look.SetActive(v == 0);
      object._Objects.push_back(&look);
    }
    return object;
  }

  // Builds the switcher with every group filled and starts it with `theme` stored.
  void Start(int theme, int tableVariants = kVariants) {
    GlobalData::SetOrangeMapTheme(theme);
    world.BeginBatch();
    switcher = &world.CreateEntity("Theme").AddComponent<LoadEnvironmentTheme>();
    for (const auto& [name, group] : Groups()) {
      for (int i = 0; i < 2; ++i) {
        const int variants = group == &LoadEnvironmentTheme::Tables && i == 1 ? tableVariants : kVariants;
        (switcher->*group).push_back(Object(std::string(name) + std::to_string(i), variants));
      }
    }
    world.EndBatch();
    world.Frame(1.0 / 60.0);
  }

  static std::vector<std::pair<const char*, Group>> Groups() {
    return {{"Environment", &LoadEnvironmentTheme::Environments},
            {"Table", &LoadEnvironmentTheme::Tables},
            {"Machine", &LoadEnvironmentTheme::Machines},
            {"Counter", &LoadEnvironmentTheme::Counters},
            {"Chair", &LoadEnvironmentTheme::Chairs},
            {"Management", &LoadEnvironmentTheme::Managements},
            {"Door", &LoadEnvironmentTheme::Doors},
            {"Trash", &LoadEnvironmentTheme::Trashes}};
  }
  // Which variants of an object are shown, e.g. "010".
  static std::string Shown(const ObjectsClass& object) {
    std::string shown;
    for (const Handle<Entity>& look : object._Objects) shown += look->activeSelf() ? '1' : '0';
    return shown;
  }

  PrefStore store;
  GlobalData::Binding data{store, [] { return std::string("JuiceMap"); }};
  World world;
  LoadEnvironmentTheme* switcher = nullptr;
  std::vector<std::string> problems;
};

TEST_F(MapThemeTest, TheStoredThemeSwitchesEveryDecorationGroup) {
  struct Case {
    int theme;
    const char* shown;
    int problems;
  };
  const Case cases[] = {{0, "100", 0}, {1, "010", 0}, {2, "001", 0}, {5, "100", 1}, {-1, "100", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE("theme " + std::to_string(c.theme));
    problems.clear();
    Start(c.theme);
    for (const auto& [name, group] : Groups()) {
      SCOPED_TRACE(name);
      const std::vector<ObjectsClass>& objects = switcher->*group;
      EXPECT_EQ(Shown(objects[0]), c.shown);
      // Only the first environment is themed; the others keep their look.
      EXPECT_EQ(Shown(objects[1]), group == &LoadEnvironmentTheme::Environments ? "100" : c.shown);
    }
    EXPECT_THAT(problems, ::testing::SizeIs(c.problems));
  }
}

TEST_F(MapThemeTest, AnObjectWithoutTheVariantKeepsItsDefaultLook) {
  Start(2, /*tableVariants=*/2);
  EXPECT_EQ(Shown(switcher->Tables[0]), "001");
  EXPECT_EQ(Shown(switcher->Tables[1]), "10");
  EXPECT_EQ(Shown(switcher->Trashes[1]), "001");
  EXPECT_THAT(problems, ::testing::ElementsAre(::testing::HasSubstr(
                            "theme 2: 1 of 15 decoration objects have no such variant")));
}

}  // namespace
}  // namespace freshstand
