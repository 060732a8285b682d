#pragma once
// A scripted player for recording input routes: it plays a game session
// through the Input a person uses (the stick along the navmesh, the finger
// lifted to stand, taps on drawn buttons), deciding from the world before
// every frame, while the session records the input. What it records replays
// to the same run with --input, since a run is decided by its map, seed, data
// folder and input. The stick changes only when the way turns by a few
// degrees, so a route holds a few events per leg.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/hud/hud.hpp"
#include "platform/hud/hud_widgets.hpp"
#include "platform/input/input.hpp"
#include "platform/navigation/navigation.hpp"
#include "platform/world/world.hpp"
#include "player/player_movement.hpp"
#include "player/stack_controller.hpp"
#include "sim/game_session.hpp"

namespace freshstand::testing {

class RouteDriver {
 public:
  static constexpr double kFrame = 1.0 / 60.0;
  static constexpr float kArrive = 0.3f;       // metres from the goal that count as there
  static constexpr float kFullStick = 0.99f;   // inside the rim, so a replayed value reads back the same
  static constexpr float kHeadingSlack = 4.f;  // degrees the way may turn before the stick follows

  explicit RouteDriver(GameSession& session) : session_(session) {}

  World& world() { return session_.world(); }
  double now() { return world().time().time; }
  Entity& player() { return *world().FindPath("Player"); }
  Stack_Controller& carry() { return *player().GetComponent<Stack_Controller>(); }
  glm::vec2 at() {
    const glm::vec3 p = player().transform().position();
    return {p.x, p.z};
  }

  // One frame with the input as it stands.
  void Frame() {
    const double scale = world().time().timeScale > 0 ? world().time().timeScale : 1.0;
    session_.Frame(kFrame / scale);
  }

  // Stick centred and finger up until `done`, at most `limit` seconds.
  bool StandUntil(const std::function<bool()>& done, double limit) {
    const double end = now() + limit;
    Stand();
    while (!done()) {
      if (now() > end) return false;
      Frame();
      Stand();
    }
    return true;
  }
  bool Wait(double seconds) {
    const double end = now() + seconds;
    return StandUntil([&] { return now() >= end; }, seconds + 1.0);
  }

  // Walks along the navmesh to `goal` and stops there; false when it takes
  // longer than `limit` (blocked, or the stick was taken away for longer).
  bool WalkTo(glm::vec2 goal, double limit = 20.0) {
    const double end = now() + limit;
    std::vector<glm::vec3> path = PathTo(goal);
    double lastProgress = now();
    float best = glm::distance(at(), goal);
    while (glm::distance(at(), goal) > kArrive) {
      if (now() > end) {
        Trace("walk to (%.1f, %.1f) ran out of time at (%.1f, %.1f)", goal.x, goal.y, at().x, at().y);
        return false;
      }
      while (path.size() > 1 && glm::distance(Floor(path.front()), at()) < kArrive) path.erase(path.begin());
      const float left = glm::distance(at(), goal);
      if (left + 0.05f < best) {
        best = left;
        lastProgress = now();
      } else if (now() - lastProgress > 1.0) {
        path = PathTo(goal);  // pushed aside, or held by a camera show: find the way again
        lastProgress = now();
      }
      const glm::vec2 next = path.empty() ? goal : Floor(path.front());
      Stick(next, left < 1.2f ? std::max(0.35f, left / 1.2f) : 1.f);
      Frame();
    }
    Stand();
    Frame();
    return true;
  }

  // Walks to `goal` and stands there until `done`; a stay that brings
  // nothing for `quiet` seconds is left for a step and entered again, as
  // stations hand over on entry.
  bool VisitUntil(glm::vec2 goal, const std::function<bool()>& done, double limit, double quiet = 1.5) {
    const double end = now() + limit;
    while (now() < end) {
      if (!WalkTo(goal, end - now())) return false;
      Trace("at (%.1f, %.1f) carrying %d", goal.x, goal.y, carry().stackCount);
      int carried = carry().stackCount;
      double lastChange = now();
      while (now() - lastChange < quiet) {
        if (done()) return true;
        if (now() > end) return false;
        Frame();
        Stand();
        if (carry().stackCount != carried) {
          carried = carry().stackCount;
          lastChange = now();
        }
      }
      if (done()) return true;
      const glm::vec2 away = goal + StepOffDirection(goal) * 3.f;
      if (!WalkTo(away, end - now())) return false;
    }
    return done();
  }

  // A press on the button's centre, as a finger's tap.
  bool Tap(const HudButton& button) {
    if (!button.shown()) return false;
    if (Hud* hud = Hud::Find(world())) hud->Layout();
    Stand();
    world().input().AddTap(button.screenRect().center());
    Frame();
    Stand();
    return true;
  }

  // With FRESHSTAND_ROUTE_VERBOSE set, a line on stderr about the route so far.
  template <class... Args>
  void Trace(const char* format, Args... args) {
    if (!std::getenv("FRESHSTAND_ROUTE_VERBOSE")) return;
    std::fprintf(stderr, "%8.2f s  ", now());
    std::fprintf(stderr, format, args...);
    std::fputc('\n', stderr);
  }

  // Stick centred, finger up.
  void Stand() {
    Input& input = world().input();
    input.SetJoystick({0.f, 0.f});
    input.SetPointerHeld(false);
  }

 private:
  static glm::vec2 Floor(glm::vec3 p) { return {p.x, p.z}; }

  std::vector<glm::vec3> PathTo(glm::vec2 goal) {
    const glm::vec3 to{goal.x, 0.f, goal.y};
    std::vector<glm::vec3> corners;
    const glm::vec3 from = player().transform().position();
    if (!world().navigation().CalculatePath(from, to, corners) || corners.empty()) corners = {to};
    corners.back() = to;  // the goal itself, wherever the mesh ends
    return corners;
  }

  // Out of the way the player came: back along the line from the goal.
  glm::vec2 StepOffDirection(glm::vec2 goal) {
    glm::vec2 d = at() - goal;
    if (glm::length(d) < 0.1f) d = {0.f, -1.f};
    return glm::normalize(d);
  }

  void Stick(glm::vec2 towards, float strength) {
    Input& input = world().input();
    const glm::vec2 d = towards - at();
    const auto* movement = player().GetComponent<Quenholt::PlayerMovement>();
    const float yaw = movement ? movement->CameraYaw() : 0.f;
    const float degrees = glm::degrees(std::atan2(d.x, d.y)) - yaw;
    const glm::vec2 held = input.joystick();
    const float heldDegrees = glm::degrees(std::atan2(held.x, held.y));
    const float turn = std::abs(std::remainder(degrees - heldDegrees, 360.f));
    const float wanted = kFullStick * strength;
    input.SetPointerHeld(true);
    if (glm::length(held) > 0.f && turn < kHeadingSlack && std::abs(glm::length(held) - wanted) < 0.1f)
      return;
    const float radians = glm::radians(degrees);
    input.SetJoystick(glm::vec2(std::sin(radians), std::cos(radians)) * wanted);
  }

  GameSession& session_;
};

}  // namespace freshstand::testing
