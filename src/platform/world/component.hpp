#pragma once
// Behaviour attached to an entity. The world calls the virtual hooks in the
// order documented in docs/architecture.md ("Lifecycle"):
//
//   Awake      once, when the component first exists on an active entity
//   OnEnable   each time it becomes enabled on an active entity
//   Start      once, before its first physics step or update
//   FixedUpdate, trigger callbacks   every physics step (50 Hz)
//   Update     every frame
//   (routines, delayed calls and tweens run here)
//   LateUpdate every frame, after all of the above
//   OnDisable  each time it stops being enabled-and-active
//   OnDestroy  once, at the end of the frame it was destroyed in
//
// OnApplicationPause and OnApplicationQuit reach every live component.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/routine/routine.hpp"
#include "platform/world/handle.hpp"
#include "platform/world/object.hpp"

namespace freshstand {

class Entity;
class World;

// Bits of Component::phases_: the per-step and trigger hooks a class overrides.
inline constexpr std::uint8_t kPhaseFixedUpdate = 1, kPhaseUpdate = 2, kPhaseLateUpdate = 4;
inline constexpr std::uint8_t kPhaseTriggerEnter = 8, kPhaseTriggerStay = 16, kPhaseTriggerExit = 32;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override = default;

  Entity& entity() const { return *entity_; }
  World& world() const;
  // The class name as map files write it; set when the component is attached.
  virtual std::string_view TypeName() const { return "Component"; }

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;
  bool destroyed() const { return destroyed_; }
  // Which of the per-step and trigger hooks the class overrides (kPhase* bits).
  std::uint8_t phases() const { return phases_; }

  // Routines hosted by this component (see routine.hpp).
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

  // Named calls on the scaled clock, cancelled together by name.
  void Invoke(std::string name, double delay, std::function<void()> call);
  void InvokeRepeating(std::string name, double delay, double interval, std::function<void()> call);
  void CancelInvoke(std::string_view name);
  void CancelInvoke();  // every named call of this component
  bool IsInvoking(std::string_view name) const;

  // Lifecycle hooks.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Entity& /*other*/) {}
  virtual void OnTriggerStay(Entity& /*other*/) {}
  virtual void OnTriggerExit(Entity& /*other*/) {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}

 private:
  friend class World;
  friend class Entity;
  Entity* entity_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool callbacksEnabled_ = false;  // OnEnable delivered without a matching OnDisable
  bool destroyed_ = false;
  bool pendingDestroy_ = false;
  bool startQueued_ = false;  // in the world's list of components waiting for Start
  std::uint64_t serial_ = 0;  // creation order in the world, which orders Start
  // Which of FixedUpdate, Update, LateUpdate and the trigger hooks the class
  // overrides (kPhase* bits): the world only calls a component where it has code.
  std::uint8_t phases_ = 0;
};

}  // namespace freshstand
