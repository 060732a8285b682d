#pragma once
// A world: the entity tree of every loaded map, the clocks, and the engine
// subsystems that run each frame. Nothing here draws; a renderer only reads.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/input.hpp"
#include "platform/random/random.hpp"
#include "platform/routine/routine_scheduler.hpp"
#include "platform/time/time.hpp"
#include "platform/world/entity.hpp"
#include "platform/world/interpolation.hpp"
#include "platform/world/session_context.hpp"

namespace freshstand {

class TweenEngine;
class PhysicsWorld;
class Navigation;

class World {
 public:
  // The world belongs to the session context current on this thread when it is made.
  explicit World(std::uint64_t seed = 0);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // --- Entities -----------------------------------------------------------
  // New entities belong to the active scene unless a parent is given, in which
  // case they belong to the parent's scene.
  Entity& CreateEntity(std::string name, Entity* parent = nullptr);
  Entity& CreateEntityInScene(std::string name, SceneId scene);
  // Deferred: the entity (with its subtree) goes at the end of the frame.
  void Destroy(Entity& entity);
  void Destroy(Component& component);
  // Destroys every entity of a scene (map unload): at once outside a frame,
  // at the frame's end inside one. Persistent entities are not in any scene.
  void DestroyScene(SceneId scene);
  // Moves a root entity out of its map so that it survives map changes.
  void MarkPersistent(Entity& root);

  const std::vector<Entity*>& roots() const { return roots_; }
  std::size_t entityCount() const { return entityCount_; }
  Entity* FindRoot(std::string_view name) const;
  // "Root/Child/Grandchild" from a root of any loaded scene; nullptr when absent.
  Entity* FindPath(std::string_view path) const;
  Entity* FindWithTag(std::string_view tag) const;  // active entities only
  template <class T>
  T* FindComponent(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> FindComponents(bool includeInactive = false) const;

  SceneId activeScene() const { return activeScene_; }
  void SetActiveScene(SceneId scene) { activeScene_ = scene; }

  // --- Batches ------------------------------------------------------------
  // While a batch is open, components that would get Awake/OnEnable (attached
  // to an active entity, or their entity activated) are held back; closing the
  // outermost batch delivers them in the order they were held, which is attach
  // order. Map loading builds a whole tree and sets every field inside one, so
  // that Awake sees the map complete. Batches nest.
  void BeginBatch() { ++batchDepth_; }
  void EndBatch();
  // Inside Frame(): deferred work (destruction, scene changes) waits for its end.
  bool inFrame() const { return inFrame_; }
  // The shared state of the session this world belongs to (see session_context.hpp).
  SessionContext& context() const { return *context_; }

  // --- Running ------------------------------------------------------------
  // Advances by one frame of realSeconds wall time (see Component for the order).
  void Frame(double realSeconds);
  // Runs whole frames of frameSeconds until the predicate holds or maxSeconds of
  // game time pass; returns whether the predicate held.
  bool RunUntil(const std::function<bool()>& predicate, double maxSeconds, double frameSeconds = 1.0 / 60.0);
  void Pause(bool paused);
  void Quit();
  // The game asks the program to end (a quit dialogue); the loops stop after the frame.
  void RequestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  // Called once at the end of every frame, after deferred destruction.
  void OnFrameEnd(std::function<void()> call) { frameEndCalls_.push_back(std::move(call)); }

  Time& time() { return time_; }
  const Time& time() const { return time_; }
  RoutineScheduler& routines() { return *routines_; }
  TweenEngine& tweens() { return *tweens_; }
  PhysicsWorld& physics() { return *physics_; }
  // The navmesh and the crowd of NavAgents, stepped before the physics.
  Navigation& navigation() { return *navigation_; }
  Input& input() { return input_; }
  Random& random() { return random_; }
  // Poses recorded after every physics step, for drawing between steps.
  PoseHistory& poses() { return poses_; }
  const PoseHistory& poses() const { return poses_; }

  // Numbers transform changes (see Transform::changeStamp), from 1 up.
  std::uint64_t NextTransformChangeStamp() { return ++transformChanges_; }
  // Numbers changes of the entity tree's shape (see Entity::subtreeChangeStamp), from 1 up.
  std::uint64_t NextStructureStamp() { return ++structureChanges_; }

  // Trigger contact, delivered by the physics to every enabled component of `self`.
  void SendTriggerEnter(Entity& self, Entity& other);
  void SendTriggerStay(Entity& self, Entity& other);
  void SendTriggerExit(Entity& self, Entity& other);

 private:
  friend class Entity;
  friend class Component;
  void Register(Component& component);
  void Activate(Component& component);    // Awake / OnEnable as due
  void Deactivate(Component& component);  // OnDisable as due
  void EntityActivationChanged(Entity& entity, bool nowActive);
  void QueueStart(Component& component);
  void RunStarts();
  void FixedStep();
  void FlushDestroyed();
  void Release(std::vector<Entity*>& entities, std::vector<Component*>& components);
  void CollectSubtree(Entity& e, std::vector<Entity*>& out);
  void AddRoot(Entity& e);
  void RemoveRoot(Entity& e);
  template <class F>
  void ForEachStarted(const std::vector<Component*>& list, F&& f);

  SessionContext* context_;
  bool quitRequested_ = false;
  Time time_;
  Random random_;
  Input input_;
  std::unique_ptr<RoutineScheduler> routines_;
  std::unique_ptr<TweenEngine> tweens_;
  std::unique_ptr<PhysicsWorld> physics_;
  std::unique_ptr<Navigation> navigation_;
  PoseHistory poses_;  // before owned_: freed entities leave it as they go

  std::vector<std::unique_ptr<Entity>> owned_;  // every entity; Entity::slot_ indexes it
  std::vector<Entity*> roots_;
  std::vector<Component*> components_;  // creation order
  // Those with code for each per-step hook, in creation order.
  std::vector<Component*> fixedUpdaters_, updaters_, lateUpdaters_;
  // Not started yet and possibly due: queued when registered or (re)activated,
  // dropped once started or found not due. Start runs in creation order.
  std::vector<Component*> pendingStarts_;
  std::uint64_t nextSerial_ = 0;
  std::uint64_t transformChanges_ = 0;
  std::uint64_t structureChanges_ = 0;
  std::vector<Entity*> destroyQueue_;
  std::vector<Component*> componentDestroyQueue_;
  bool inFrame_ = false;
  int batchDepth_ = 0;
  std::vector<Handle<Component>> heldActivations_;  // see BeginBatch
  std::vector<std::function<void()>> frameEndCalls_;
  std::size_t entityCount_ = 0;
  SceneId activeScene_ = 0;
  double fixedAccumulator_ = 0;
};

template <class T>
T* World::FindComponent(bool includeInactive) const {
  for (Component* c : components_) {
    if (c->destroyed()) continue;
    if (!includeInactive && !c->entity().activeInHierarchy()) continue;
    if (auto* t = dynamic_cast<T*>(c)) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> World::FindComponents(bool includeInactive) const {
  std::vector<T*> out;
  for (Component* c : components_) {
    if (c->destroyed()) continue;
    if (!includeInactive && !c->entity().activeInHierarchy()) continue;
    if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
  }
  return out;
}

}  // namespace freshstand
