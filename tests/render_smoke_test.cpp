// A real window and real OpenGL under a private X server (Xvfb, Mesa's
// software renderer): the showroom renders to a colourful PNG, draw calls
// follow batches, a resized window renders at its new size, and opening the
// window forks only while no second thread runs. Skipped when Xvfb is not
// installed.
//
// Each test's window lives in a child process that ends with _exit: the GL
// driver and the desktop bus keep a few allocations until the process ends,
// which would otherwise read as leaks of the test program.
#include <SDL.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>

#include "platform/visual/camera.hpp"
#include "platform/visual/model.hpp"
#include "platform/world/world.hpp"
#include "private_display.hpp"
#include "render/game_window.hpp"
#include "render/image/png.hpp"
#include "render/showroom.hpp"
#include "temp_folder.hpp"

namespace freshstand::render {
namespace {

namespace fs = std::filesystem;
using test_display::PrivateDisplay;

class RenderSmoke : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    display_ = new PrivateDisplay();
    if (!display_->Start(skipReason_)) {
      delete display_;
      display_ = nullptr;
    }
  }
  static void TearDownTestSuite() {
    delete display_;
    display_ = nullptr;
  }
  // Runs `body` in a child process; the test fails when any expectation in it does.
  static void InChild(const std::function<void()>& body) {
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_EXIT(
        {
          body();
          // The parent shows the child's standard error when the test fails.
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
  void SetUp() override {
    if (!display_) GTEST_SKIP() << skipReason_;
  }
  std::unique_ptr<GameWindow> Open(int w, int h) {
    WindowOptions o;
    o.width = w;
    o.height = h;
    o.hidden = true;
    o.vsync = false;
    std::string error;
    auto window = GameWindow::Open(o, error);
    EXPECT_TRUE(window) << error;
    return window;
  }

  static PrivateDisplay* display_;
  static std::string skipReason_;
};
PrivateDisplay* RenderSmoke::display_ = nullptr;
std::string RenderSmoke::skipReason_;

TEST_F(RenderSmoke, TheShowroomRendersToAColourfulPng) {
  InChild([&] {
    World world(1);
    std::string error;
    ASSERT_TRUE(BuildShowroom(world, error, fs::path(FRESHSTAND_MAPS_DIR) / "showroom.json")) << error;
    auto window = Open(640, 360);
    ASSERT_TRUE(window);
    for (int i = 0; i < 10; ++i) {
      world.Frame(1.0 / 60);
      window->Render(world);
    }
    const freshstand::testing::TempFolder folder("render");
    const fs::path shot = folder / "showroom.png";
    ASSERT_TRUE(window->SaveScreenshot(shot.string(), error)) << error;
    Image image;
    ASSERT_TRUE(ReadPng(shot.string(), image, error)) << error;
    EXPECT_EQ(image.width, window->drawableSize().x);
    EXPECT_EQ(image.height, window->drawableSize().y);
    std::map<std::uint32_t, int> colours;
    for (std::size_t i = 0; i + 2 < image.pixels.size(); i += 3) {
      ++colours[(image.pixels[i] << 16) | (image.pixels[i + 1] << 8) | image.pixels[i + 2]];
    }
    int commonest = 0;
    for (const auto& [c, n] : colours) commonest = std::max(commonest, n);
    EXPECT_GT(colours.size(), 2000u) << "a shaded, lit scene has many colours";
    EXPECT_LT(commonest, image.width * image.height / 4) << "no colour covers a quarter of the picture";
    EXPECT_LE(window->stats().drawCalls, 64);
  });
}

TEST_F(RenderSmoke, DrawCallsFollowBatchesNotInstances) {
  InChild([&] {
    World world;
    Entity& cam = world.CreateEntity("Camera");
    cam.SetTag("MainCamera");
    cam.transform().SetPosition({0, 40, -34});
    cam.AddComponent<Camera>().size = 30;
    const std::vector<std::string> names = {"Orange", "Strawberry", "FruitCrate", "IceCream", "Garbage",
                                            "Money",  "Table",      "Chair",      "Counter",  "TrashBin",
                                            "Plant",  "Bush",       "Fence",      "Lamp",     "Flowers",
                                            "Shelf",  "Car",        "OrangeCup",  "Box",      "CashRegister"};
    for (int i = 0; i < 2000; ++i) {
      Entity& e = world.CreateEntity("Thing");
      e.transform().SetPosition({static_cast<float>(i % 50) - 25.f, 0.f, static_cast<float>(i / 50) - 20.f});
      e.AddComponent<Model>().mesh = names[i % names.size()];
    }
    auto window = Open(320, 180);
    ASSERT_TRUE(window);
    world.Frame(1.0 / 60);
    window->Render(world);
    const RenderStats& s = window->stats();
    EXPECT_EQ(s.instances, 2000);
    EXPECT_EQ(s.batches, 20);
    // The batches, plus the background and one call for all the shadows.
    EXPECT_EQ(s.drawCalls, s.batches + 2);
  });
}

TEST_F(RenderSmoke, AResizedWindowRendersAtItsNewSize) {
  InChild([&] {
    World world;
    world.CreateEntity("Camera").AddComponent<Camera>();
    auto window = Open(320, 200);
    ASSERT_TRUE(window);
    window->Render(world);
    SDL_SetWindowSize(window->sdlWindow(), 400, 240);
    bool quit = false;
    window->PumpEvents(world.input(), quit);
    window->Render(world);
    const std::vector<std::uint8_t> pixels = window->ReadPixels();
    const glm::ivec2 size = window->drawableSize();
    EXPECT_EQ(size, glm::ivec2(400, 240));
    EXPECT_EQ(pixels.size(), static_cast<std::size_t>(size.x) * size.y * 4);
    EXPECT_NEAR(Camera::Main(world)->aspect, 400.f / 240.f, 1e-4f) << "the window keeps the camera's aspect";
  });
}

// The threads of this process, from its status file; 0 when unreadable.
int ThreadsNow() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("Threads:", 0) == 0) return std::atoi(line.c_str() + 8);
  }
  return 0;
}

// Forks seen by the handler below, and the most threads the process had at one.
int forksSeen = 0;
int mostThreadsAtAFork = 0;
void NoteFork() {
  ++forksSeen;
  mostThreadsAtAFork = std::max(mostThreadsAtAFork, ThreadsNow());
}

// Without a session bus the video system's D-Bus start forks a helper. A fork
// while a second thread runs (the asset build) can copy the allocator's lock
// held, and the child, and the window waiting on it, then hang for ever.
TEST_F(RenderSmoke, OpeningTheWindowForksOnlyWhileItsThreadRunsAlone) {
  InChild([&] {
    unsetenv("DBUS_SESSION_BUS_ADDRESS");  // forks the helper here too, as on a machine without a desktop
    ASSERT_EQ(pthread_atfork(&NoteFork, nullptr, nullptr), 0);
    auto window = Open(64, 64);
    ASSERT_TRUE(window);
    EXPECT_LE(mostThreadsAtAFork, 1) << "threads running at one of " << forksSeen << " forks";
  });
}

}  // namespace
}  // namespace freshstand::render
