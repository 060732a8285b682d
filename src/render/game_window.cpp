#include "render/game_window.hpp"

#include <epoxy/gl.h>

#include <algorithm>

#include "platform/visual/camera.hpp"
#include "platform/world/world.hpp"
#include "render/image/png.hpp"

namespace freshstand::render {

namespace {
// The oldest OpenGL the shaders are written for.
constexpr int kRequiredGlVersion = 33;
}  // namespace

std::unique_ptr<GameWindow> GameWindow::Open(const WindowOptions& options, std::string& error) {
  // The video system starts before any thread of ours: without a session bus
  // its D-Bus start forks a helper, and a child forked while another thread
  // holds the allocator's lock waits on that lock for ever (the sanitizer
  // builds' allocator is not fork-safe), with the game waiting on the child.
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0 && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("cannot start the video system: ") + SDL_GetError();
    return nullptr;
  }
  // The meshes and the atlas need no GL: they are made while the window and
  // the context are created, which takes about as long.
  std::future<RendererAssets> assets = RendererAssets::BuildInBackground();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  // Multisampling happens off-screen, so the window itself needs none.
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;

  std::unique_ptr<GameWindow> w(new GameWindow());
  w->msaa_ = options.msaaSamples;
  w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                std::max(options.width, 1), std::max(options.height, 1), flags);
  if (!w->window_) {
    error = std::string("cannot open the window: ") + SDL_GetError();
    return nullptr;
  }
  w->context_ = SDL_GL_CreateContext(w->window_);
  if (!w->context_) {
    error = std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError();
    return nullptr;
  }
  SDL_GL_MakeCurrent(w->window_, w->context_);
  if (epoxy_gl_version() < kRequiredGlVersion) {
    error = "OpenGL 3.3 is needed, the driver offers " + std::to_string(epoxy_gl_version() / 10) + "." +
            std::to_string(epoxy_gl_version() % 10);
    return nullptr;
  }
  // Adaptive vsync first, then plain vsync, else none.
  if (options.vsync) {
    if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
  } else {
    SDL_GL_SetSwapInterval(0);
  }
  w->renderer_ = Renderer::Create(assets.get(), error);
  if (!w->renderer_) return nullptr;
  w->targets_ = std::make_unique<RenderTargets>();
  if (!w->targets_->Ensure(w->drawableSize(), w->msaa_)) {
    error = "the driver refuses the off-screen frame buffers";
    return nullptr;
  }
  return w;
}

GameWindow::~GameWindow() {
  if (context_) {
    SDL_GL_MakeCurrent(window_, context_);
    renderer_.reset();
    targets_.reset();
    SDL_GL_DeleteContext(context_);
  }
  if (window_) SDL_DestroyWindow(window_);
}

int GameWindow::AddEventListener(EventListener listener) {
  listeners_.push_back({nextListener_, std::move(listener)});
  return nextListener_++;
}

void GameWindow::RemoveEventListener(int id) {
  listeners_.erase(
      std::remove_if(listeners_.begin(), listeners_.end(), [id](const Listener& l) { return l.id == id; }),
      listeners_.end());
}

bool GameWindow::PumpEvents(Input& input, bool& quitRequested) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT) quitRequested = true;
    if (e.type == SDL_WINDOWEVENT) {
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE: quitRequested = true; break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
          // A finger lifted while the window was away must not stay held.
          input.SetPointerHeld(false);
          if (!paused_ && pause_) pause_(true);
          paused_ = true;
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          if (paused_ && pause_) pause_(false);
          paused_ = false;
          break;
        default: break;
      }
    }
    // Copy: a listener may add or remove listeners.
    const std::vector<Listener> listeners = listeners_;
    for (const Listener& l : listeners) l.call(e);
  }
  return !quitRequested;
}

void GameWindow::Render(World& world) {
  SDL_GL_MakeCurrent(window_, context_);
  const glm::ivec2 pixels = drawableSize();
  if (Camera* camera = Camera::Main(world); camera && pixels.y > 0) {
    camera->aspect = static_cast<float>(pixels.x) / static_cast<float>(pixels.y);
  }
  targets_->Ensure(pixels, msaa_);
  targets_->BindScene();
  renderer_->Render(world, targets_->size());
  targets_->Resolve();
  if (overlay_) {
    const glm::ivec2 points = size();
    overlay_(OverlayContext{pixels, points, points.x > 0 ? static_cast<float>(pixels.x) / points.x : 1.f});
  }
  targets_->Present(pixels);
  SDL_GL_SwapWindow(window_);
  rendered_ = true;
}

std::vector<std::uint8_t> GameWindow::ReadPixels() {
  SDL_GL_MakeCurrent(window_, context_);
  targets_->BindResolvedForReading();
  std::vector<std::uint8_t> rgba = Renderer::ReadPixels(targets_->size());
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return rgba;
}

bool GameWindow::SaveScreenshot(const std::string& path, std::string& error) {
  if (!rendered_) {
    error = path + ": nothing has been rendered yet";
    return false;
  }
  const std::vector<std::uint8_t> rgba = ReadPixels();
  std::vector<std::uint8_t> rgb(rgba.size() / 4 * 3);
  for (std::size_t i = 0, j = 0; i < rgba.size(); i += 4, j += 3) {
    rgb[j] = rgba[i];
    rgb[j + 1] = rgba[i + 1];
    rgb[j + 2] = rgba[i + 2];
  }
  return WritePng(path, targets_->size().x, targets_->size().y, 3, rgb, error);
}

glm::ivec2 GameWindow::size() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return {w, h};
}

glm::ivec2 GameWindow::drawableSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return {w, h};
}

void GameWindow::SetFullscreen(bool fullscreen) {
  SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

bool GameWindow::fullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0; }

}  // namespace freshstand::render
