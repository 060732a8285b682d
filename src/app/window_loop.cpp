#include "app/window_loop.hpp"

#include <SDL.h>
#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <optional>

#include "app/headless.hpp"
#include "app/run_stats.hpp"
#include "app/window_memory.hpp"
#include "platform/hud/hud.hpp"
#include "platform/log/log.hpp"
#include "platform/services/offline_services.hpp"
#include "render/audio/audio_output.hpp"
#include "render/device/window_devices.hpp"
#include "render/game_window.hpp"
#include "render/hud/hud_renderer.hpp"
#include "render/hud/joystick_input.hpp"
#include "render/showroom.hpp"
#include "sim/game_session.hpp"

namespace freshstand {
namespace {

// Screenshot runs step the game by whole frames of this length, whatever the
// machine's speed, so the picture is the same on every machine.
constexpr double kScreenshotFrameSeconds = 1.0 / 60.0;

// Taken while the program's statics are set up, just before main: start-up
// time is measured from here to the first frame on screen.
const std::chrono::steady_clock::time_point kProgramStart = std::chrono::steady_clock::now();

}  // namespace

int RunWindow(GameSession& session, const Options& options) {
  const bool screenshot = !options.screenshot.empty();
  std::string error;
  // --window, else the size the player left the window at, else the default.
  std::optional<glm::ivec2> remembered;
  if (!options.window) {
    remembered = ReadWindowMemory(session.dataDir(), error);
    if (!error.empty()) ReportError(error);  // a damaged memory costs only the size
    error.clear();
  }
  const glm::ivec2 opened = options.window.value_or(remembered.value_or(kDefaultWindowSize));
  render::WindowOptions windowOptions;
  windowOptions.width = opened.x;
  windowOptions.height = opened.y;
  windowOptions.fullscreen = options.fullscreen;
  // A screenshot run draws off screen, as fast as it can.
  windowOptions.hidden = screenshot;
  windowOptions.vsync = !screenshot;
  if (options.showroom()) windowOptions.title = "Freshstand showroom";
  std::unique_ptr<render::GameWindow> window = render::GameWindow::Open(windowOptions, error);
  if (!window) return ReportError(error);

  World& world = session.world();
  std::optional<render::ShowroomViewer> viewer;
  if (options.showroom()) {
    viewer.emplace(world, options.viewSize, options.focus);
    window->AddEventListener([&](const SDL_Event& e) { viewer->HandleEvent(e); });
  }
  render::JoystickInput joystick(window->sdlWindow());
  window->AddEventListener([&](const SDL_Event& e) { joystick.HandleEvent(e, Hud::Of(world)); });
  // F11 switches full screen on a desktop, whatever the game asked for.
  window->AddEventListener([&](const SDL_Event& e) {
    if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11 && !e.key.repeat) {
      window->SetFullscreen(!window->fullscreen());
    }
  });
  render::HudRenderer hudRenderer;
  window->SetOverlay([&](const render::OverlayContext& c) { hudRenderer.Draw(Hud::Of(world), c.drawable); });
  window->SetPauseListener([&](bool paused) { session.Pause(paused); });
  render::AudioOutput audio;
  // Haptic pulses rumble the gamepad; full-screen requests switch the window.
  render::GamepadRumble rumble;
  render::WindowFullScreen fullScreen(*window);
  OfflineServices& services = OfflineServices::Of(world);
  services.haptics().SetOutput(&rumble);
  services.fullScreen().AttachWindow(&fullScreen);
  // Detached on every way out: the services outlive this loop.
  struct Detach {
    OfflineServices& services;
    ~Detach() {
      services.haptics().SetOutput(nullptr);
      services.fullScreen().AttachWindow(nullptr);
    }
  } detach{services};

  std::optional<RunStats> stats;
  if (options.statsEvery) stats.emplace(*options.statsEvery);
  using Clock = std::chrono::steady_clock;
  Clock::time_point last = Clock::now();
  int frames = 0;
  bool quit = false;
  glm::ivec2 windowed = opened;  // the last size outside full screen, remembered at the end
  while (window->PumpEvents(world.input(), quit)) {
    const Clock::time_point now = Clock::now();
    double real = std::chrono::duration<double>(now - last).count();
    last = now;
    if (screenshot || options.fixedStep) real = kScreenshotFrameSeconds;
    if (viewer) {
      if (viewer->quitRequested()) break;
      viewer->Steer(static_cast<float>(real));
    }
    // A resize lays the HUD out and frames the camera for the new shape in this very frame.
    const glm::ivec2 pixels = window->drawableSize(), points = window->size();
    session.SetScreen(pixels,
                      points.x > 0 ? static_cast<float>(pixels.x) / static_cast<float>(points.x) : 1.f);
    if (!window->fullscreen()) windowed = points;
    session.Frame(real * options.speed);
    if (stats) stats->AfterFrame(world);
    audio.Update(world);
    window->Render(world);
    if (++frames == 1) {
      const double ms = std::chrono::duration<double, std::milli>(Clock::now() - kProgramStart).count();
      Log::Info("first frame on screen " + std::to_string(static_cast<int>(ms)) + " ms after start");
      // Start-up's scratch memory (sprite canvases, mipmap levels, the driver's
      // shader compiles) is free by now: hand it back rather than keep it resident.
      malloc_trim(0);
    }
    if (screenshot && frames >= options.frames) {
      if (!window->SaveScreenshot(options.screenshot, error)) return ReportError(error);
      const render::RenderStats& s = window->stats();
      std::printf("%s: %dx%d, %d models, %d instances, %d batches, %d draw calls, %lld triangles\n",
                  options.screenshot.c_str(), window->drawableSize().x, window->drawableSize().y, s.models,
                  s.instances, s.batches, s.drawCalls, static_cast<long long>(s.triangles));
      break;
    }
    if (options.seconds && world.time().time >= *options.seconds) break;
    if (world.quitRequested()) break;
  }
  session.Quit();
  // Screenshot runs are tools and tests: they leave the player's window as it was.
  if (!screenshot && windowed.x >= kMinWindowSide && windowed.y >= kMinWindowSide &&
      !WriteWindowMemory(session.dataDir(), glm::min(windowed, glm::ivec2(kMaxWindowSide)), error)) {
    ReportError(error);
    error.clear();
  }
  return WriteRunOutputs(session, options);
}

}  // namespace freshstand
