#pragma once
// Animated changes of values over time: the world's tween clock.
//
// Every tween that animates an entity holds it by Handle: when the entity is
// destroyed (or its map unloaded) the tween is killed silently, without its
// completion callback. Value tweens and delayed calls may name an owner object
// for the same rule. Tweens advance once per frame after the routines, scaled
// ones by the scaled frame time and unscaled ones by the real frame time.

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/tween/tween.hpp"
#include "platform/world/handle.hpp"

namespace freshstand {

class World;
class Entity;
class Object;

enum class Space { Local, World };
enum class Axis { X, Y, Z };

class TweenEngine {
 public:
  explicit TweenEngine(World& world);
  ~TweenEngine();
  TweenEngine(const TweenEngine&) = delete;
  TweenEngine& operator=(const TweenEngine&) = delete;

  // Arc jump to `end` (in the parent's local space, or in world space): the
  // horizontal path eases, the height rises `height` above the straight line
  // and comes back `jumps` times. Ends exactly at `end`.
  Tween Jump(Entity& target, glm::vec3 end, float height, int jumps, double seconds, Space space);
  Tween Move(Entity& target, glm::vec3 end, double seconds, Space space);
  // One coordinate of the local position (the others stay free for other tweens).
  Tween MoveAxis(Entity& target, Axis axis, float end, double seconds);
  Tween Rotate(Entity& target, glm::quat end, double seconds, Space space);
  Tween RotateEuler(Entity& target, glm::vec3 endDegrees, double seconds, Space space);
  // Turns the forward axis towards a world point.
  Tween LookAt(Entity& target, glm::vec3 worldPoint, double seconds);
  Tween Scale(Entity& target, glm::vec3 end, double seconds);
  Tween Scale(Entity& target, float end, double seconds) { return Scale(target, glm::vec3(end), seconds); }
  Tween ScaleAxis(Entity& target, Axis axis, float end, double seconds);
  // Random offsets of the local position around where it was, `vibrato` per
  // second, each within `strength` and `randomness` degrees of the previous
  // direction; fading out shrinks them to zero. Ends back at the start.
  Tween ShakePosition(Entity& target, double seconds, float strength, int vibrato, float randomness,
                      bool snapping, bool fadeOut);

  // A float from `from` to `to`, handed to `apply` on every update. With an
  // owner, the tween dies with it.
  Tween Value(float from, float to, double seconds, std::function<void(float)> apply,
              Handle<Object> owner = {});
  Tween Value(glm::vec3 from, glm::vec3 to, double seconds, std::function<void(glm::vec3)> apply,
              Handle<Object> owner = {});
  // Types `text` out character by character (UTF-8 aware) over the duration.
  Tween Text(std::string text, double seconds, std::function<void(const std::string&)> apply,
             Handle<Object> owner = {});
  // Runs `call` once after `seconds` (scaled unless unscaled is set).
  Tween DelayedCall(double seconds, std::function<void()> call, bool unscaled = false,
                    Handle<Object> owner = {});
  Sequence CreateSequence();

  // Kill every tween with this id, or that animates this entity. With
  // complete, each jumps to its end and runs OnComplete first. Returns how many.
  int KillById(std::string_view id, bool complete = false);
  int KillTarget(const Entity& target, bool complete = false);
  void KillAll();
  bool IsTweening(const Entity& target) const;
  std::size_t activeCount() const;

  // Called by the world once per frame.
  void Tick(double scaledSeconds, double realSeconds);

 private:
  friend class Tween;
  friend class Sequence;
  struct Record;
  struct Ops;  // the timeline and value writing, in tween_ops.hpp
  World& world_;
  std::vector<std::unique_ptr<Record>> records_;  // slots, reused; generations tell old handles apart
  std::vector<std::uint32_t> freeSlots_;
  std::vector<std::uint32_t> order_;  // slots in use, oldest first: the order tweens run in
  std::size_t active_ = 0;
  int tickDepth_ = 0;  // slots of dead tweens are reclaimed only outside every tick
};

}  // namespace freshstand
