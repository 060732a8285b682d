#pragma once
// The game's window: SDL2 with an OpenGL 3.3 core context (through libepoxy),
// resizable, high-DPI aware, vsync when available, 4x multisampling through an
// off-screen buffer when the driver has it. It draws a world with the Renderer,
// then the HUD through the overlay callback, and keeps the last picture for
// screenshots.
//
//   std::string error;
//   auto window = GameWindow::Open(options, error);   // nullptr: `error` says why
//   while (window->PumpEvents(world.input(), quit)) { world.Frame(dt); window->Render(world); }
//
// Input devices are not read here: event listeners (the joystick, keyboard and
// gamepad code) receive every SDL event from PumpEvents and write the Input.

#include <SDL.h>

#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/input/input.hpp"
#include "render/gl/render_targets.hpp"
#include "render/renderer.hpp"

namespace freshstand {
class World;
}

namespace freshstand::render {

struct WindowOptions {
  std::string title = "Freshstand";
  int width = 1280;  // in screen points; the drawable may have more pixels on high-DPI screens
  int height = 720;
  bool fullscreen = false;
  bool resizable = true;
  bool vsync = true;
  int msaaSamples = 4;  // 0 or 1 turns multisampling off
  bool hidden = false;  // no window on screen (tests, screenshot runs)
};

// What the HUD's overlay callback draws into: the resolved scene, bound for
// drawing, viewport set to the drawable, depth test and blending off.
struct OverlayContext {
  glm::ivec2 drawable;     // pixels
  glm::ivec2 window;       // screen points, as mouse events report them
  float pixelRatio = 1.f;  // drawable pixels per point
};

class GameWindow {
 public:
  using EventListener = std::function<void(const SDL_Event&)>;
  using OverlayDraw = std::function<void(const OverlayContext&)>;

  static std::unique_ptr<GameWindow> Open(const WindowOptions& options, std::string& error);
  ~GameWindow();
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  // Every SDL event goes to every listener, in the order added. Returns an id for removal.
  int AddEventListener(EventListener listener);
  void RemoveEventListener(int id);
  // Drawn after the scene of each frame (the HUD).
  void SetOverlay(OverlayDraw draw) { overlay_ = std::move(draw); }
  // Called with true when the window is minimised or loses focus, false when it is back.
  void SetPauseListener(std::function<void(bool)> listener) { pause_ = std::move(listener); }

  // Handles the pending events; false (and quitRequested) once the window was asked to close.
  bool PumpEvents(Input& input, bool& quitRequested);
  // Draws the world and the overlay and shows the frame. Keeps the main
  // camera's aspect equal to the window's, so headless-safe view tests agree.
  void Render(World& world);
  // Writes the last rendered frame as a PNG file.
  bool SaveScreenshot(const std::string& path, std::string& error);
  // The last rendered frame, RGBA rows top-down, drawable pixels.
  std::vector<std::uint8_t> ReadPixels();

  glm::ivec2 size() const;          // screen points
  glm::ivec2 drawableSize() const;  // pixels
  void SetFullscreen(bool fullscreen);
  bool fullscreen() const;
  int msaaSamples() const { return targets_->samples(); }
  // Asks for `samples` (0 or 1: none) from the next frame on; the driver may give fewer.
  void SetMsaaSamples(int samples) { msaa_ = samples; }

  Renderer& renderer() { return *renderer_; }
  const RenderStats& stats() const { return renderer_->stats(); }
  SDL_Window* sdlWindow() const { return window_; }

 private:
  GameWindow() = default;

  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<RenderTargets> targets_;  // released before the context
  int msaa_ = 4;
  bool rendered_ = false;
  struct Listener {
    int id;
    EventListener call;
  };
  std::vector<Listener> listeners_;
  int nextListener_ = 1;
  OverlayDraw overlay_;
  std::function<void(bool)> pause_;
  bool paused_ = false;
};

}  // namespace freshstand::render
