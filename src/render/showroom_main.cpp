// The showroom program: a window on maps/showroom.json, or a screenshot of it.

#include <SDL.h>

#include <charconv>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "platform/visual/camera.hpp"
#include "platform/world/entity.hpp"
#include "platform/world/world.hpp"
#include "render/game_window.hpp"
#include "render/showroom.hpp"

namespace freshstand::render {

namespace {
// Each pass of the loop advances the world by exactly this much, whatever the real time taken, so
// a frame count fixes the world time: 30 frames are half a second.
constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr int kDefaultScreenshotFrames = 30;
// Viewer controls: world units per second of panning at zoom 1, zoom steps, turn speed.
constexpr float kPanSpeed = 1.4f;
constexpr float kZoomStep = 1.12f;
// Limits for the camera's `size`. A smaller size is a closer view, so kMinZoom is the nearest the
// keys and the wheel can get.
constexpr float kMinZoom = 2.f, kMaxZoom = 40.f;
constexpr float kTurnSpeed = 60.f;  // degrees per second

struct Args {
  std::string screenshot;
  // Stays -1 when the flag is absent, since Parse accepts only positive numbers; RunShowroom then
  // picks the default.
  int frames = -1;
  int width = 1280, height = 720;
  std::optional<float> size;
  std::optional<glm::vec2> focus;  // a floor point (x, z) to centre the view on
  std::string mapFile;
};

// Succeeds only if the whole text is one number in int range: "12" passes, while "12px", an empty
// text and an overflowing value fail.
bool ParseInt(std::string_view s, int& out) {
  const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// Reads the showroom's flags, ignoring the ones the main program handles (--map ...).
bool Parse(int argc, char** argv, Args& a, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view flag = argv[i];
    // Takes the argument after the flag and moves `i` onto it, so the loop doesn't read the value
    // as a flag of its own. It sets `error` itself, so callers just return false.
    auto value = [&](std::string_view& out) {
      if (i + 1 >= argc) {
        error = std::string(flag) + ": needs a value";
        return false;
      }
      out = argv[++i];
      return true;
    };
    std::string_view v;
    if (flag == "--screenshot") {
      if (!value(v)) return false;
      a.screenshot = v;
    } else if (flag == "--frames" || flag == "--width" || flag == "--height") {
      if (!value(v)) return false;
      int n = 0;
      if (!ParseInt(v, n) || n <= 0) {
        error = std::string(flag) + ": expected a positive whole number, got \"" + std::string(v) + "\"";
        return false;
      }
      (flag == "--frames" ? a.frames : flag == "--width" ? a.width : a.height) = n;
    } else if (flag == "--size") {
      if (!value(v)) return false;
      try {
        a.size = std::stof(std::string(v));
      } catch (...) {
        error = "--size: expected a number, got \"" + std::string(v) + "\"";
        return false;
      }
    } else if (flag == "--focus") {
      if (!value(v)) return false;
      const std::string text(v);
      const std::size_t comma = text.find(',');
      try {
        // Thrown only to reach the catch below, so a missing comma gives the same message as a
        // number that can't be read.
        if (comma == std::string::npos) throw std::invalid_argument("no comma");
        a.focus = glm::vec2(std::stof(text.substr(0, comma)), std::stof(text.substr(comma + 1)));
      } catch (...) {
        error = "--focus: expected X,Z, got \"" + text + "\"";
        return false;
      }
    } else if (flag == "--showroom-file") {
      if (!value(v)) return false;
      a.mapFile = v;
    } else if (flag == "--map" && i + 1 < argc) {
      // Steps over the map's name so that it isn't taken for a flag. Flags that match no branch
      // are passed over without an error.
      ++i;  // the main program's choice of map, which led here
    }
  }
  return true;
}

// Moves the main camera by the keys held at this moment. Opposite keys cancel out, and without a
// main camera nothing happens.
void Steer(World& world, float dt) {
  Camera* camera = Camera::Main(world);
  if (!camera) return;
  const Uint8* keys = SDL_GetKeyboardState(nullptr);
  glm::vec2 move(0.f);
  if (keys[SDL_SCANCODE_LEFT] || keys[SDL_SCANCODE_A]) move.x -= 1.f;
  if (keys[SDL_SCANCODE_RIGHT] || keys[SDL_SCANCODE_D]) move.x += 1.f;
  if (keys[SDL_SCANCODE_UP] || keys[SDL_SCANCODE_W]) move.y += 1.f;
  if (keys[SDL_SCANCODE_DOWN] || keys[SDL_SCANCODE_S]) move.y -= 1.f;
  float turn = 0.f;
  if (keys[SDL_SCANCODE_Q]) turn -= 1.f;
  if (keys[SDL_SCANCODE_E]) turn += 1.f;
  Transform& t = camera->entity().transform();
  const float yaw = glm::radians(camera->yaw);
  // Both directions lie flat on the floor and follow the camera's yaw, so panning never changes
  // its height. At yaw 0 right is +X and ahead is +Z; at yaw 90 right is -Z and ahead is +X.
  const glm::vec3 right(std::cos(yaw), 0.f, -std::sin(yaw)), ahead(std::sin(yaw), 0.f, std::cos(yaw));
  // Scaling by `size` keeps panning in proportion to the view: at size 10 one frame of 1/60 s
  // moves about 0.23 units, at size 20 twice that.
  t.SetPosition(t.position() + (right * move.x + ahead * move.y) * kPanSpeed * camera->size * dt);
  camera->yaw += turn * kTurnSpeed * dt;
}
}  // namespace

// Returns 0 after a normal end and 2 when the arguments, the map, the window or the screenshot
// fail, with the reason on stderr.
int RunShowroom(int argc, char** argv, const std::filesystem::path& mapsDir) {
  Args args;
  std::string error;
  if (!Parse(argc, argv, args, error)) {
    std::fprintf(stderr, "freshstand: %s\n", error.c_str());
    return 2;
  }
  const bool capture = !args.screenshot.empty();
  // Zero means no limit: without a screenshot or --frames the window runs until the user quits.
  if (args.frames < 0) args.frames = capture ? kDefaultScreenshotFrames : 0;

  World world(1);
  const std::filesystem::path file =
      args.mapFile.empty() ? FindShowroomFile(mapsDir) : std::filesystem::path(args.mapFile);
  if (!BuildShowroom(world, error, file)) {
    std::fprintf(stderr, "freshstand: %s\n", error.c_str());
    return 2;
  }
  if (Camera* camera = Camera::Main(world)) {
    if (args.size) camera->size = *args.size;
    if (args.focus) {
      // Keep the camera's distance from the floor; slide it so the point is in the middle.
      const glm::vec3 eye = camera->Position();
      const glm::vec3 f = camera->Forward();
      // Distance along the view direction to the floor plane y = 0. An eye at (0, 6, 0) looking
      // along (0, -0.6, 0.8) gives 10, so the centre is (0, 0, 8), and a focus of 3,8 slides the
      // camera by 3 in X. A camera that doesn't look down never meets the floor; the distance is
      // then 0 and the eye itself goes over the point.
      const float along = f.y < 0.f ? -eye.y / f.y : 0.f;
      const glm::vec3 centre = eye + f * along;
      camera->entity().transform().SetPosition(
          eye + glm::vec3(args.focus->x - centre.x, 0.f, args.focus->y - centre.z));
    }
  }

  WindowOptions options;
  options.title = "Freshstand showroom";
  options.width = args.width;
  options.height = args.height;
  // A capture needs no visible window and has no reason to wait for the display's refresh between
  // frames.
  options.hidden = capture;
  options.vsync = !capture;
  auto window = GameWindow::Open(options, error);
  if (!window) {
    std::fprintf(stderr, "freshstand: %s\n", error.c_str());
    return 2;
  }
  bool quit = false;
  // The listener refers to `world`, `window` and `quit` by reference, so these locals must outlive
  // its last call.
  window->AddEventListener([&](const SDL_Event& e) {
    Camera* camera = Camera::Main(world);
    if (e.type == SDL_KEYDOWN) {
      const SDL_Keycode k = e.key.keysym.sym;
      if (k == SDLK_ESCAPE) quit = true;
      if (k == SDLK_F11) window->SetFullscreen(!window->fullscreen());
      // The equals key counts as plus because many keyboards have both on one key, and this way
      // zooming in needs no Shift.
      if (camera && (k == SDLK_PLUS || k == SDLK_EQUALS || k == SDLK_KP_PLUS)) camera->size /= kZoomStep;
      if (camera && (k == SDLK_MINUS || k == SDLK_KP_MINUS)) camera->size *= kZoomStep;
    }
    if (e.type == SDL_MOUSEWHEEL && camera) camera->size *= e.wheel.y > 0 ? 1.f / kZoomStep : kZoomStep;
    if (camera) camera->size = glm::clamp(camera->size, kMinZoom, kMaxZoom);
  });

  // Input comes first, then the camera, the world step and the drawing, so the picture shows this
  // pass's camera movement.
  for (int frame = 0; !quit; ++frame) {
    if (!window->PumpEvents(world.input(), quit)) break;
    Steer(world, static_cast<float>(kFrameSeconds));
    world.Frame(kFrameSeconds);
    window->Render(world);
    // `frame` starts at 0, so the limit is compared with frame + 1: with --frames 1 exactly one
    // frame is stepped and drawn before the loop ends.
    if (args.frames > 0 && frame + 1 >= args.frames) {
      if (!capture) break;
      // Saved after Render, so the picture and the printed counts belong to the last frame drawn.
      if (!window->SaveScreenshot(args.screenshot, error)) {
        std::fprintf(stderr, "freshstand: %s\n", error.c_str());
        return 2;
      }
      const RenderStats& s = window->stats();
      std::printf("%s: %dx%d, %d models, %d instances, %d batches, %d draw calls, %lld triangles\n",
                  args.screenshot.c_str(), window->drawableSize().x, window->drawableSize().y, s.models,
                  s.instances, s.batches, s.drawCalls, static_cast<long long>(s.triangles));
      break;
    }
  }
  return 0;
}

}  // namespace freshstand::render
