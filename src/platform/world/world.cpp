#include "platform/world/world.hpp"

#include <algorithm>

#include "platform/navigation/navigation.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/tween/tween_engine.hpp"

namespace freshstand {

namespace {
// A frame runs at most this many physics steps; together with the maximum frame
// time this bounds the work after a stall.
constexpr int kMaxFixedStepsPerFrame = 20;
// Floating-point slack when deciding whether one more fixed step is due.
constexpr double kFixedStepEpsilon = 1e-9;
}  // namespace

World::World(std::uint64_t seed)
    : context_(&SessionContext::Current()),
      random_(seed),
      routines_(std::make_unique<RoutineScheduler>(time_)),
      tweens_(std::make_unique<TweenEngine>(*this)),
      physics_(std::make_unique<PhysicsWorld>(*this)),
      navigation_(std::make_unique<Navigation>(*this)) {}

World::~World() {
  const SessionContext::Scope scope(*context_);
  // Tear down in a defined order: every entity gets its callbacks, then the
  // subsystems that might still refer to them go.
  // Queue every root, then flush once: teardown stays linear in the world's size.
  inFrame_ = true;
  std::vector<Entity*> all = roots_;
  for (Entity* root : all) Destroy(*root);
  inFrame_ = false;
  FlushDestroyed();
  routines_.reset();
  tweens_.reset();
  navigation_.reset();
  physics_.reset();
}

// ---------------------------------------------------------------- entities

Entity& World::CreateEntity(std::string name, Entity* parent) {
  Entity& e = CreateEntityInScene(std::move(name), parent ? parent->scene() : activeScene_);
  if (parent) e.SetParent(parent, false);
  return e;
}

Entity& World::CreateEntityInScene(std::string name, SceneId scene) {
  auto owned = std::make_unique<Entity>(*this, std::move(name), scene);
  Entity& e = *owned;
  e.slot_ = owned_.size();
  owned_.push_back(std::move(owned));
  ++entityCount_;
  AddRoot(e);
  return e;
}

void World::AddRoot(Entity& e) { roots_.push_back(&e); }

void World::RemoveRoot(Entity& e) {
  roots_.erase(std::remove(roots_.begin(), roots_.end(), &e), roots_.end());
}

void World::CollectSubtree(Entity& e, std::vector<Entity*>& out) {
  out.push_back(&e);
  for (Entity* c : e.children_) CollectSubtree(*c, out);
}

void World::Destroy(Entity& entity) {
  if (entity.pendingDestroy_) return;
  std::vector<Entity*> subtree;
  CollectSubtree(entity, subtree);
  for (Entity* e : subtree) e->pendingDestroy_ = true;
  entity.MarkSubtreeChanged();
  destroyQueue_.push_back(&entity);
  if (!inFrame_) FlushDestroyed();
}

void World::Destroy(Component& component) {
  if (component.pendingDestroy_ || component.destroyed_) return;
  component.pendingDestroy_ = true;
  componentDestroyQueue_.push_back(&component);
  if (!inFrame_) FlushDestroyed();
}

void World::DestroyScene(SceneId scene) {
  std::vector<Entity*> doomed;
  for (Entity* root : roots_) {
    if (root->scene_ == scene) doomed.push_back(root);
  }
  // Queued together and flushed once (at once outside a frame).
  const bool wasInFrame = inFrame_;
  inFrame_ = true;
  for (Entity* root : doomed) Destroy(*root);
  inFrame_ = wasInFrame;
  if (!inFrame_) FlushDestroyed();
  // Inside a frame the roots go at its end with everything else; handles to
  // them read empty from then on.
}

void World::MarkPersistent(Entity& root) {
  if (root.parent_) root.SetParent(nullptr, true);
  std::vector<Entity*> subtree;
  CollectSubtree(root, subtree);
  for (Entity* e : subtree) e->scene_ = kPersistentScene;
}

Entity* World::FindRoot(std::string_view name) const {
  for (Entity* root : roots_) {
    if (root->name_ == name && !root->pendingDestroy_) return root;
  }
  return nullptr;
}

Entity* World::FindPath(std::string_view path) const {
  const auto slash = path.find('/');
  Entity* root = FindRoot(path.substr(0, slash));
  if (!root || slash == std::string_view::npos) return root;
  return root->FindChild(path.substr(slash + 1));
}

Entity* World::FindWithTag(std::string_view tag) const {
  for (const auto& e : owned_) {
    if (e->tag_ == tag && e->activeInHierarchy_ && !e->pendingDestroy_) return e.get();
  }
  return nullptr;
}

// ---------------------------------------------------------------- lifecycle

void World::Register(Component& component) {
  component.serial_ = nextSerial_++;
  components_.push_back(&component);
  if (component.phases_ & kPhaseFixedUpdate) fixedUpdaters_.push_back(&component);
  if (component.phases_ & kPhaseUpdate) updaters_.push_back(&component);
  if (component.phases_ & kPhaseLateUpdate) lateUpdaters_.push_back(&component);
  // Bodies move in the physics step: they are drawn between steps.
  if (auto* body = dynamic_cast<Rigidbody*>(&component)) poses_.AddBody(component.entity(), *body);
  Activate(component);
}

void World::QueueStart(Component& c) {
  if (c.started_ || c.startQueued_) return;
  c.startQueued_ = true;
  pendingStarts_.push_back(&c);
}

void World::Activate(Component& c) {
  const SessionContext::Scope scope(*context_);
  if (c.destroyed_ || !c.entity_->activeInHierarchy()) return;
  // Every way of becoming due for Start (awoken, enabled, entity activated) passes here.
  QueueStart(c);
  if (batchDepth_ > 0) {
    heldActivations_.emplace_back(&c);
    return;
  }
  if (!c.awoken_) {
    c.awoken_ = true;
    c.Awake();
  }
  // Awake may have disabled it or deactivated its entity.
  if (c.enabled_ && !c.callbacksEnabled_ && !c.destroyed_ && c.entity_->activeInHierarchy()) {
    c.callbacksEnabled_ = true;
    c.OnEnable();
  }
}

void World::EndBatch() {
  const SessionContext::Scope scope(*context_);
  if (batchDepth_ == 0 || --batchDepth_ > 0) return;
  // Awake may open a batch of its own (instantiating a template); it starts a new list.
  std::vector<Handle<Component>> held = std::move(heldActivations_);
  heldActivations_.clear();
  for (const Handle<Component>& h : held) {
    if (Component* c = h.get()) Activate(*c);
  }
}

void World::Deactivate(Component& c) {
  const SessionContext::Scope scope(*context_);
  if (!c.callbacksEnabled_) return;
  c.callbacksEnabled_ = false;
  c.OnDisable();
}

void World::EntityActivationChanged(Entity& entity, bool nowActive) {
  const SessionContext::Scope scope(*context_);
  auto& list = entity.components_;
  for (std::size_t i = 0; i < list.size(); ++i) {
    Component& c = *list[i];
    if (nowActive) {
      Activate(c);
    } else {
      Deactivate(c);
      // A deactivated host stops its routines, as it would on destruction.
      routines_->StopAll(c);
    }
  }
}

template <class F>
void World::ForEachStarted(const std::vector<Component*>& list, F&& f) {
  // By index: callbacks may add components, which join from the next pass.
  const std::size_t count = list.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = list[i];
    // callbacksEnabled_ is "enabled on an active entity", kept by Activate/Deactivate;
    // reading it avoids touching every entity on every pass.
    if (c->started_ && c->callbacksEnabled_) f(*c);
  }
}

void World::RunStarts() {
  // The same order as a walk over every component by creation order would
  // give: due ones start by serial; components added or made due by a Start
  // join the same pass when they come later in creation order, and wait for
  // the next pass when they come earlier. So everything created before the
  // first update of a frame has started by then.
  if (pendingStarts_.empty()) return;
  const auto later = [](const Component* a, const Component* b) { return a->serial_ > b->serial_; };
  std::make_heap(pendingStarts_.begin(), pendingStarts_.end(), later);
  std::vector<Component*> nextPass;
  std::uint64_t reached = 0;
  bool any = false;
  while (!pendingStarts_.empty()) {
    std::pop_heap(pendingStarts_.begin(), pendingStarts_.end(), later);
    Component* c = pendingStarts_.back();
    pendingStarts_.pop_back();
    if (any && c->serial_ < reached) {
      nextPass.push_back(c);
      continue;
    }
    any = true;
    reached = c->serial_;
    c->startQueued_ = false;
    if (c->started_ || !c->awoken_ || !c->isActiveAndEnabled()) continue;  // due again when activated
    c->started_ = true;
    const std::size_t before = pendingStarts_.size();
    c->Start();
    for (std::size_t i = before; i < pendingStarts_.size(); ++i) {
      std::push_heap(pendingStarts_.begin(), pendingStarts_.begin() + std::ptrdiff_t(i) + 1, later);
    }
  }
  pendingStarts_ = std::move(nextPass);
}

void World::FixedStep() {
  time_.inFixedStep = true;
  ++time_.fixedStepCount;
  time_.fixedTime += time_.fixedDeltaTime;
  const double frameDelta = time_.deltaTime;
  time_.deltaTime = time_.fixedDeltaTime;
  poses_.BeginStep();
  ForEachStarted(fixedUpdaters_, [](Component& c) { c.FixedUpdate(); });
  navigation_->Step(static_cast<float>(time_.fixedDeltaTime));
  physics_->Step(time_.fixedDeltaTime);
  routines_->RunFixedStep();
  poses_.Record();
  time_.deltaTime = frameDelta;
  time_.inFixedStep = false;
}

void World::Frame(double realSeconds) {
  const SessionContext::Scope scope(*context_);
  inFrame_ = true;
  time_.inFrame = true;
  const double real = std::clamp(realSeconds, 0.0, Time::kMaximumDeltaTime);
  time_.unscaledDeltaTime = real;
  time_.unscaledTime += real;
  time_.deltaTime = real * time_.timeScale;
  time_.time += time_.deltaTime;

  RunStarts();
  fixedAccumulator_ += time_.deltaTime;
  for (int steps = 0;
       steps < kMaxFixedStepsPerFrame && fixedAccumulator_ + kFixedStepEpsilon >= time_.fixedDeltaTime;
       ++steps) {
    FixedStep();
    fixedAccumulator_ -= time_.fixedDeltaTime;
  }
  // Behind by more than the step budget: drop the backlog rather than spiral.
  if (fixedAccumulator_ >= time_.fixedDeltaTime) fixedAccumulator_ = 0;
  time_.fixedStepAlpha =
      time_.fixedDeltaTime > 0 ? std::clamp(fixedAccumulator_ / time_.fixedDeltaTime, 0.0, 1.0) : 1.0;

  RunStarts();  // components created by physics callbacks start before their first update
  ForEachStarted(updaters_, [](Component& c) { c.Update(); });
  routines_->RunFrame();
  tweens_->Tick(time_.deltaTime, time_.unscaledDeltaTime);
  ForEachStarted(lateUpdaters_, [](Component& c) { c.LateUpdate(); });

  FlushDestroyed();
  input_.EndFrame();
  ++time_.frameCount;
  inFrame_ = false;
  time_.inFrame = false;
  for (std::size_t i = 0; i < frameEndCalls_.size(); ++i) frameEndCalls_[i]();
}

bool World::RunUntil(const std::function<bool()>& predicate, double maxSeconds, double frameSeconds) {
  for (double t = 0; t <= maxSeconds; t += frameSeconds) {
    if (predicate()) return true;
    Frame(frameSeconds);
  }
  return predicate();
}

void World::Pause(bool paused) {
  const SessionContext::Scope scope(*context_);
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i];
    if (c->awoken_ && !c->destroyed_) c->OnApplicationPause(paused);
  }
}

void World::Quit() {
  const SessionContext::Scope scope(*context_);
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i];
    if (c->awoken_ && !c->destroyed_) c->OnApplicationQuit();
  }
}

namespace {

// Delivers one trigger callback to the enabled components of `self` whose
// class has code for it (`hook`, a kPhase* bit). Handles guard the walk: a
// callback may destroy either entity (at once, outside a frame).
template <class Call>
void SendToComponents(Entity& self, Entity& other, std::uint8_t hook, Call call) {
  const auto hears = [hook](const Component& c) { return (c.phases() & hook) && c.isActiveAndEnabled(); };
  bool anyone = false;
  for (const auto& c : self.components()) anyone = anyone || hears(*c);
  if (!anyone) return;  // most contacts touch an entity with no code for them
  const SessionContext::Scope scope(self.world().context());
  const Handle<Entity> selfHandle = self;
  const Handle<Entity> otherHandle = other;
  for (std::size_t i = 0; selfHandle && otherHandle && i < self.components().size(); ++i) {
    Component& c = *self.components()[i];
    if (hears(c)) call(c, other);
  }
}

}  // namespace

void World::SendTriggerEnter(Entity& self, Entity& other) {
  SendToComponents(self, other, kPhaseTriggerEnter, [](Component& c, Entity& o) { c.OnTriggerEnter(o); });
}

void World::SendTriggerStay(Entity& self, Entity& other) {
  SendToComponents(self, other, kPhaseTriggerStay, [](Component& c, Entity& o) { c.OnTriggerStay(o); });
}

void World::SendTriggerExit(Entity& self, Entity& other) {
  SendToComponents(self, other, kPhaseTriggerExit, [](Component& c, Entity& o) { c.OnTriggerExit(o); });
}

// ---------------------------------------------------------------- destruction

void World::FlushDestroyed() {
  const SessionContext::Scope scope(*context_);
  // OnDestroy callbacks may destroy more; keep going until nothing is queued.
  while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
    std::vector<Entity*> entities;
    std::vector<Component*> components;
    auto queue = std::move(destroyQueue_);
    destroyQueue_.clear();
    auto componentQueue = std::move(componentDestroyQueue_);
    componentDestroyQueue_.clear();

    for (Entity* root : queue) {
      if (root->alive()) CollectSubtree(*root, entities);
    }
    // Deduplicate: a child may have been queued on its own as well as with its parent.
    std::sort(entities.begin(), entities.end());
    entities.erase(std::unique(entities.begin(), entities.end()), entities.end());
    for (Component* c : componentQueue) {
      if (!c->destroyed_ && !c->entity_->pendingDestroy_) components.push_back(c);
    }
    for (Entity* e : entities) {
      for (auto& c : e->components_) components.push_back(c.get());
    }

    // 1. Disable, 2. end contacts and routines, 3. OnDestroy, 4. invalidate, 5. free.
    for (Component* c : components) Deactivate(*c);
    for (Entity* e : entities) physics_->OnEntityDestroyed(*e);
    std::vector<const Component*> hosts(components.begin(), components.end());
    std::sort(hosts.begin(), hosts.end());
    routines_->StopAndCancelAll(hosts);
    for (Component* c : components) {
      if (c->awoken_) c->OnDestroy();
    }
    for (Component* c : components) {
      c->destroyed_ = true;
      c->Invalidate();
    }
    for (Entity* e : entities) e->Invalidate();
    Release(entities, components);
  }
}

void World::Release(std::vector<Entity*>& entities, std::vector<Component*>& components) {
  const auto gone = [](Component* c) { return c->destroyed_; };
  std::erase_if(components_, gone);
  std::erase_if(pendingStarts_, gone);
  std::erase_if(fixedUpdaters_, gone);
  std::erase_if(updaters_, gone);
  std::erase_if(lateUpdaters_, gone);
  // Components destroyed on their own leave their entity's list now.
  for (Component* c : components) {
    Entity& owner = *c->entity_;
    if (owner.pendingDestroy_) continue;
    std::erase_if(owner.components_, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
    owner.MarkSubtreeChanged();
  }
  // Detach the roots of destroyed subtrees from whatever remains; roots go in
  // one pass, so unloading a map stays linear in its size.
  bool rootsGone = false;
  for (Entity* e : entities) {
    if (e->parent_ && !e->parent_->pendingDestroy_) {
      auto& siblings = e->parent_->children_;
      siblings.erase(std::remove(siblings.begin(), siblings.end(), e), siblings.end());
      e->parent_->MarkSubtreeChanged();
    } else if (!e->parent_) {
      rootsGone = true;
    }
  }
  if (rootsGone) std::erase_if(roots_, [](const Entity* root) { return root->pendingDestroy_; });
  for (Entity* e : entities) {
    const std::size_t slot = e->slot_;
    std::swap(owned_[slot], owned_.back());
    owned_[slot]->slot_ = slot;
    owned_.pop_back();  // frees the entity and its components
    --entityCount_;
  }
}

}  // namespace freshstand
