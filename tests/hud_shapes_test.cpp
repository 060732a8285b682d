// Every map's HUD in every shape of screen the game is played in: laid out
// headless for portrait, a tall phone, landscape, 4:3 and ultrawide, no
// element is cut by the screen's edge, none lies over another and all text
// reads. A panel a map adds is checked here as soon as the map shows it.
#include <gtest/gtest.h>

#include <string>

#include "platform/hud/hud.hpp"
#include "platform/hud/hud_layout_check.hpp"
#include "sim/game_session.hpp"
#include "temp_folder.hpp"

namespace freshstand {
namespace {

struct MapShape {
  const char* name;
  const char* map;
  glm::ivec2 size;
};

std::string CaseName(const ::testing::TestParamInfo<MapShape>& info) { return info.param.name; }
void PrintTo(const MapShape& c, std::ostream* out) { *out << c.name; }

class HudShapes : public ::testing::TestWithParam<MapShape> {};

TEST_P(HudShapes, EveryElementIsWholeApartAndReadable) {
  const MapShape c = GetParam();
  const testing::TempFolder data("hud-shapes");
  SessionConfig config;
  config.dataDir = data.path();
  config.mapsDir = FRESHSTAND_MAPS_DIR;
  config.screenSize = c.size;
  std::string error;
  std::unique_ptr<GameSession> session = GameSession::Open(config, error);
  ASSERT_TRUE(session) << error;
  ASSERT_TRUE(session->Start(std::string(FRESHSTAND_MAPS_DIR) + "/" + c.map, error)) << error;
  // Long enough for the first tutorial line and the bars that come with it.
  session->RunFor(3.0);
  const SessionContext::Scope scope(session->context());
  Hud& hud = Hud::Of(session->world());
  hud.Layout();
  ASSERT_EQ(hud.screenSize(), c.size);
  for (const std::string& problem : FindLayoutProblems(hud)) ADD_FAILURE() << problem;
}

#define FRESHSTAND_SHAPES(prefix, map)                                   \
  MapShape{prefix "Portrait720x1280", map, {720, 1280}},                 \
      MapShape{prefix "TallPhone1080x2340", map, {1080, 2340}},          \
      MapShape{prefix "Landscape1280x720", map, {1280, 720}},            \
      MapShape{prefix "FourThree1024x768", map, {1024, 768}}, MapShape { \
    prefix "Ultrawide2560x1080", map, { 2560, 1080 }                     \
  }

INSTANTIATE_TEST_SUITE_P(Maps, HudShapes,
                         ::testing::Values(FRESHSTAND_SHAPES("Juice", "juice.json"),
                                           FRESHSTAND_SHAPES("IceCream", "icecream.json"),
                                           FRESHSTAND_SHAPES("Fruit", "fruit.json"),
                                           FRESHSTAND_SHAPES("Practice", "practice.json"),
                                           FRESHSTAND_SHAPES("Stations", "stations.json")),
                         CaseName);

}  // namespace
}  // namespace freshstand
