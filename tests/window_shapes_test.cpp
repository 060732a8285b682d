// The game in every shape of window: portrait like a phone, a tall phone,
// landscape, 4:3 and ultrawide. A real window (Xvfb, Mesa's software GL)
// renders the practice map and the showroom; from the pixels and the HUD's
// layout each shape must show the character, keep every HUD element whole
// and apart, open the settings panel from a tap on its button, lay out at
// once when a landscape window is resized to it, and show the showroom's
// floor rather than the void. Skipped when Xvfb is not installed.
//
// Each case's window lives in a child process that ends with _exit (see
// render_smoke_test.cpp).
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>

#include "platform/hud/hud.hpp"
#include "platform/hud/hud_layout_check.hpp"
#include "platform/visual/camera.hpp"
#include "platform/world/world.hpp"
#include "private_display.hpp"
#include "render/game_window.hpp"
#include "render/hud/hud_renderer.hpp"
#include "render/hud/joystick_input.hpp"
#include "sim/game_session.hpp"
#include "temp_folder.hpp"

namespace freshstand::render {
namespace {

namespace fs = std::filesystem;
using test_display::PrivateDisplay;

constexpr double kFrameSeconds = 1.0 / 60.0;
// Frames for the camera to settle behind the character and the HUD to come up.
constexpr int kSettleFrames = 20;

struct Shape {
  const char* name;
  glm::ivec2 size;
};

std::string ShapeName(const ::testing::TestParamInfo<Shape>& info) { return info.param.name; }
void PrintTo(const Shape& shape, std::ostream* out) { *out << shape.name; }

// One window and one game session on a map, driven as the window loop does.
class ShapeRun {
 public:
  ShapeRun(glm::ivec2 size, const std::string& map) : data_("shapes") {
    SessionConfig config;
    config.dataDir = data_.path();
    config.mapsDir = FRESHSTAND_MAPS_DIR;
    config.screenSize = size;
    std::string error;
    session_ = GameSession::Open(config, error);
    EXPECT_TRUE(session_) << error;
    if (!session_) return;
    EXPECT_TRUE(session_->Start(map, error)) << error;
    WindowOptions o;
    o.width = size.x;
    o.height = size.y;
    o.hidden = true;
    o.vsync = false;
    window_ = GameWindow::Open(o, error);
    EXPECT_TRUE(window_) << error;
    if (!window_) return;
    joystick_.emplace(window_->sdlWindow());
    window_->AddEventListener([this](const SDL_Event& e) { joystick_->HandleEvent(e, Hud::Of(world())); });
    hud_.emplace();  // needs the window's GL context
    window_->SetOverlay([this](const OverlayContext& c) { hud_->Draw(Hud::Of(world()), c.drawable); });
  }
  bool ok() const { return session_ && window_; }
  World& world() { return session_->world(); }
  GameWindow& window() { return *window_; }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      bool quit = false;
      window_->PumpEvents(world().input(), quit);
      session_->SetScreen(window_->drawableSize());
      session_->Frame(kFrameSeconds);
      window_->Render(world());
    }
  }
  // A click of the mouse at a point in window points, through SDL as a player's.
  void Click(glm::vec2 points) {
    for (const Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
      SDL_Event e{};
      e.type = type;
      e.button.windowID = SDL_GetWindowID(window_->sdlWindow());
      e.button.button = SDL_BUTTON_LEFT;
      e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.button.clicks = 1;
      e.button.x = static_cast<int>(points.x);
      e.button.y = static_cast<int>(points.y);
      SDL_PushEvent(&e);
      Frames(1);
    }
  }

 private:
  freshstand::testing::TempFolder data_;
  std::unique_ptr<GameSession> session_;
  std::unique_ptr<GameWindow> window_;
  std::optional<JoystickInput> joystick_;
  std::optional<HudRenderer> hud_;  // freed before the window and its context
};

class WindowShapes : public ::testing::TestWithParam<Shape> {
 protected:
  static void SetUpTestSuite() {
    display_ = new PrivateDisplay();
    // A screen that holds the largest window of the table.
    if (!display_->Start(skipReason_, "2600x2400x24")) {
      delete display_;
      display_ = nullptr;
    }
  }
  static void TearDownTestSuite() {
    delete display_;
    display_ = nullptr;
  }
  void SetUp() override {
    if (!display_) GTEST_SKIP() << skipReason_;
  }
  // Runs `body` in a child process; the test fails when any expectation in it does.
  static void InChild(const std::function<void()>& body) {
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_EXIT(
        {
          body();
          const ::testing::TestResult* result =
              ::testing::UnitTest::GetInstance()->current_test_info()->result();
          for (int i = 0; i < result->total_part_count(); ++i) {
            const ::testing::TestPartResult& part = result->GetTestPartResult(i);
            if (part.failed())
              std::fprintf(stderr, "%s:%d: %s\n", part.file_name(), part.line_number(), part.message());
          }
          std::fflush(stderr);
          _exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
  }

  static PrivateDisplay* display_;
  static std::string skipReason_;
};
PrivateDisplay* WindowShapes::display_ = nullptr;
std::string WindowShapes::skipReason_;

// The pixels where two pictures of one size differ: how many, and their bounds.
struct Difference {
  int count = 0;
  glm::ivec2 min{INT32_MAX}, max{-1};
};

Difference Differ(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, int width) {
  constexpr int kThreshold = 24;  // per channel, above the noise of anti-aliasing
  Difference d;
  for (std::size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4) {
    if (std::abs(a[i] - b[i]) + std::abs(a[i + 1] - b[i + 1]) + std::abs(a[i + 2] - b[i + 2]) <= kThreshold)
      continue;
    const int p = static_cast<int>(i / 4);
    const glm::ivec2 at(p % width, p / width);
    ++d.count;
    d.min = glm::min(d.min, at);
    d.max = glm::max(d.max, at);
  }
  return d;
}

TEST_P(WindowShapes, ThePracticeMapShowsTheCharacterKeepsTheHudWholeAndOpensTheSettings) {
  const Shape shape = GetParam();
  InChild([&] {
    ShapeRun run(shape.size, (fs::path(FRESHSTAND_MAPS_DIR) / "practice.json").string());
    ASSERT_TRUE(run.ok());
    run.Frames(kSettleFrames);
    World& world = run.world();
    ASSERT_EQ(run.window().drawableSize(), shape.size) << "the window opened at the size asked for";
    const Hud& hud = Hud::Of(world);
    ASSERT_EQ(hud.screenSize(), shape.size) << "the HUD lays out the window's screen";

    // The HUD: every element whole on screen, none over another, all text readable.
    for (const std::string& problem : FindLayoutProblems(hud)) ADD_FAILURE() << problem;
    const auto* button = hud.Find<HudButton>("CanvasUI/SettingsButton");
    ASSERT_TRUE(button && button->shown());
    const auto* dialog = hud.Find<HudText>("CanvasUI/DialogText");
    ASSERT_TRUE(dialog && dialog->shown() && !dialog->text.empty()) << "the welcome line is up";
    EXPECT_GE(dialog->fontSize * dialog->canvasScale(), 24.f) << "the tutorial's line reads at a glance";

    // The character, from the pixels: the picture with it and without it differ
    // around where the camera shows it, well inside the screen.
    Entity* player = world.FindPath("Player");
    ASSERT_TRUE(player);
    const Camera* camera = Camera::Main(world);
    ASSERT_TRUE(camera);
    const glm::vec2 feet(camera->WorldToScreen(player->transform().position(), glm::vec2(shape.size)));
    const std::vector<std::uint8_t> with = run.window().ReadPixels();
    player->SetActive(false);
    run.Frames(1);
    const std::vector<std::uint8_t> without = run.window().ReadPixels();
    player->SetActive(true);
    const Difference d = Differ(with, without, shape.size.x);
    const int shortSide = std::min(shape.size.x, shape.size.y);
    // At least a body of a twentieth of the screen's short side, squared.
    EXPECT_GT(d.count, shortSide * shortSide / 400) << "the character is drawn";
    EXPECT_GT(d.min.x, 0);
    EXPECT_GT(d.min.y, 0);
    EXPECT_LT(d.max.x, shape.size.x - 1);
    EXPECT_LT(d.max.y, shape.size.y - 1);
    EXPECT_TRUE(feet.x >= d.min.x && feet.x <= d.max.x && feet.y >= d.min.y - 2 && feet.y <= d.max.y + 2)
        << "drawn where the camera puts it: feet at " << feet.x << "," << feet.y;

    // A click on the gear, where it is drawn, opens the settings panel.
    run.Frames(1);
    const glm::vec2 points = button->screenRect().center() * glm::vec2(run.window().size()) /
                             glm::vec2(run.window().drawableSize());
    run.Click(points);
    run.Frames(2);
    const Entity* panel = world.FindPath("CanvasUI/Settings/SettingsPanel");
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->activeInHierarchy()) << "the settings panel opened";
    const auto* card = hud.Find<HudPanel>("CanvasUI/Settings/SettingsPanel/Card");
    ASSERT_TRUE(card && card->shown());
    EXPECT_TRUE(card->layoutRect().Inside({{0.f, 0.f}, glm::vec2(shape.size)}))
        << "the panel fits the screen";

    if (const char* keep = std::getenv("FRESHSTAND_SHAPES_SCREENSHOTS")) {
      std::string error;
      run.window().SaveScreenshot((fs::path(keep) / (std::string(shape.name) + ".png")).string(), error);
    }
  });
}

// Resized while playing, from landscape to this shape: the very next frame
// lays the HUD out for the new screen and frames the camera for it.
TEST_P(WindowShapes, AResizeWhilePlayingLaysOutAtOnce) {
  const Shape shape = GetParam();
  InChild([&] {
    ShapeRun run({1280, 720}, (fs::path(FRESHSTAND_MAPS_DIR) / "practice.json").string());
    ASSERT_TRUE(run.ok());
    run.Frames(kSettleFrames);
    SDL_SetWindowSize(run.window().sdlWindow(), shape.size.x, shape.size.y);
    run.Frames(1);
    ASSERT_EQ(run.window().drawableSize(), shape.size);
    World& world = run.world();
    Hud& hud = Hud::Of(world);
    EXPECT_EQ(hud.screenSize(), shape.size);
    const Camera* camera = Camera::Main(world);
    ASSERT_TRUE(camera);
    EXPECT_FLOAT_EQ(camera->aspect, static_cast<float>(shape.size.x) / static_cast<float>(shape.size.y));
    hud.Layout();
    for (const std::string& problem : FindLayoutProblems(hud)) ADD_FAILURE() << problem;
    const Entity* player = world.FindPath("Player");
    ASSERT_TRUE(player);
    const glm::vec3 at = camera->WorldToScreen(player->transform().position(), glm::vec2(shape.size));
    EXPECT_TRUE(at.x > 0 && at.y > 0 && at.x < shape.size.x && at.y < shape.size.y)
        << "the character in view";
  });
}

TEST_P(WindowShapes, TheShowroomFillsTheScreenWithItsFloor) {
  const Shape shape = GetParam();
  InChild([&] {
    ShapeRun run(shape.size, (fs::path(FRESHSTAND_MAPS_DIR) / "showroom.json").string());
    ASSERT_TRUE(run.ok());
    run.Frames(3);
    ASSERT_EQ(run.window().drawableSize(), shape.size);
    const std::vector<std::uint8_t> pixels = run.window().ReadPixels();
    const Camera* camera = Camera::Main(run.world());
    ASSERT_TRUE(camera);
    const glm::vec4 sky = camera->background * 255.f;
    std::map<std::uint32_t, int> colours;
    int void_ = 0;
    for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) {
      ++colours[(pixels[i] << 16) | (pixels[i + 1] << 8) | pixels[i + 2]];
      if (std::abs(pixels[i] - sky.x) + std::abs(pixels[i + 1] - sky.y) + std::abs(pixels[i + 2] - sky.z) < 6)
        ++void_;
    }
    const int area = shape.size.x * shape.size.y;
    int commonest = 0;
    for (const auto& [c, n] : colours) commonest = std::max(commonest, n);
    EXPECT_GT(colours.size(), 2000u) << "models, lit and shaded";
    EXPECT_LT(commonest, area / 3) << "no colour covers a third of the picture";
    EXPECT_LT(void_, area / 20) << "the background past the floor hardly shows";
  });
}

INSTANTIATE_TEST_SUITE_P(Shapes, WindowShapes,
                         ::testing::Values(Shape{"Portrait720x1280", {720, 1280}},
                                           Shape{"TallPhone1080x2340", {1080, 2340}},
                                           Shape{"Landscape1280x720", {1280, 720}},
                                           Shape{"FourThree1024x768", {1024, 768}},
                                           Shape{"Ultrawide2560x1080", {2560, 1080}}),
                         ShapeName);

}  // namespace
}  // namespace freshstand::render
