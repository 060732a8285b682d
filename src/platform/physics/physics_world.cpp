/*
 * Pushes moving bodies out of static solids on the floor plane and turns overlaps with trigger
 * volumes into Enter, Stay and Exit calls. A step copies the participating colliders into proxies,
 * static ones first, moves the bodies against them, adds the bodies' own colliders at their new
 * places, finds the overlapping pairs and merges them with the contacts kept from the step before.
 * Callbacks run last, since they may register, unregister or destroy. Grids and pairs name proxies
 * by index, so the proxy order must hold until both have been used.
 */
#include "platform/physics/physics_world.hpp"

#include <algorithm>

#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/world/world.hpp"

namespace freshstand {

PhysicsWorld::PhysicsWorld(World& world) : world_(world) {}

PhysicsWorld::~PhysicsWorld() {
  // The world destroys its entities first, so nothing should be left; if
  // something is, it must not call back into freed memory.
  for (Collider* c : colliders_) {
    // With physics_ null, the collider's destructor and OnDestroy skip their call to Unregister.
    if (c) c->physics_ = nullptr, c->body_ = nullptr;
  }
  for (Rigidbody* b : bodies_) {
    if (b) b->physics_ = nullptr, b->colliders_.clear();
  }
}

// ---------------------------------------------------------------- registration

void PhysicsWorld::Register(Collider& collider) {
  if (collider.physics_) return;
  collider.physics_ = this;
  // Ids only grow, so a lower id means an earlier registration; Qualifies uses that order to pick
  // one side of a pair.
  collider.id_ = nextColliderId_++;
  collider.slot_ = colliders_.size();
  colliders_.push_back(&collider);
  ++colliderCount_;
  // Collider and body may register in either order: whichever comes second makes the link, as the
  // physics_ test fails for a body that is not registered yet.
  for (const auto& component : collider.entity().components()) {
    auto* body = dynamic_cast<Rigidbody*>(component.get());
    if (body && body->physics_ == this) {
      collider.body_ = body;
      body->colliders_.push_back(&collider);
      break;
    }
  }
}

void PhysicsWorld::Unregister(Collider& collider) {
  if (collider.physics_ != this) return;
  if (Rigidbody* body = collider.body_) std::erase(body->colliders_, &collider);
  collider.body_ = nullptr;
  collider.physics_ = nullptr;
  // A hole instead of an erase keeps the slot_ of the other colliders right until Compact closes
  // the gap at the next step.
  colliders_[collider.slot_] = nullptr;
  --colliderCount_;
  holes_ = true;
}

void PhysicsWorld::Register(Rigidbody& body) {
  if (body.physics_) return;
  body.physics_ = this;
  body.slot_ = bodies_.size();
  bodies_.push_back(&body);
  for (const auto& component : body.entity().components()) {
    auto* collider = dynamic_cast<Collider*>(component.get());
    if (collider && collider->physics_ == this && !collider->body_) {
      collider->body_ = &body;
      body.colliders_.push_back(collider);
    }
  }
}

void PhysicsWorld::Unregister(Rigidbody& body) {
  if (body.physics_ != this) return;
  for (Collider* c : body.colliders_) c->body_ = nullptr;
  body.colliders_.clear();
  body.physics_ = nullptr;
  bodies_[body.slot_] = nullptr;
  holes_ = true;
}

void PhysicsWorld::Compact() {
  if (!holes_) return;
  holes_ = false;
  // Erasing keeps the relative order: A, null, C becomes A, C. RefreshSolids compares by position
  // and would rebuild its grid if the order changed.
  std::erase(colliders_, nullptr);
  for (std::size_t i = 0; i < colliders_.size(); ++i) colliders_[i]->slot_ = i;
  std::erase(bodies_, nullptr);
  for (std::size_t i = 0; i < bodies_.size(); ++i) bodies_[i]->slot_ = i;
}

// ---------------------------------------------------------------- the step

void PhysicsWorld::Step(double seconds) {
  // A callback that steps the world again gets nothing: Deliver is still walking events_, which a
  // nested step would rebuild.
  if (stepping_) return;
  stepping_ = true;
  // The loops below dereference list entries without a null check, so the holes have to go first.
  Compact();
  proxies_.clear();
  bodyColliders_.clear();
  pairs_.clear();
  bodyLayer_.grid.Clear();
  bodyLayer_.outsized.clear();
  queryStamp_ = 0;

  // Static colliders go in first: the bodies are pushed out of them.
  for (std::size_t i = 0; i < colliders_.size(); ++i) {
    Collider& c = *colliders_[i];
    if (!c.participating()) continue;
    if (c.body_) {
      bodyColliders_.push_back(std::uint32_t(i));
    } else {
      AddProxy(c, false);
    }
  }
  RefreshSolids();
  MoveBodies(seconds);
  // Read only now, these shapes are the moved ones. Their indices follow the static proxies, so
  // the indices held by the solids grid stay right.
  for (std::uint32_t i : bodyColliders_) AddProxy(*colliders_[i], true);

  FindPairs();
  MergeContacts();
  proxies_.clear();  // raw pointers: nothing may use them once callbacks run
  Deliver();
  stepping_ = false;
}

void PhysicsWorld::AddProxy(Collider& collider, bool body) {
  Entity& entity = collider.entity();
  Proxy p{&entity, collider.CurrentWorldShape(), {},   collider.id_,
          0,       collider.isTrigger,           body, entity.pendingDestroy()};
  p.bounds = p.shape.Bounds();
  const auto index = std::uint32_t(proxies_.size());
  proxies_.push_back(p);
  if (body && !bodyLayer_.grid.Insert(p.bounds, index)) bodyLayer_.outsized.push_back(index);
}

void PhysicsWorld::RefreshSolids() {
  // Every proxy so far is static; the grid lists proxy indices, so it stays
  // right while the same colliders stand in the same order with the same bounds.
  const auto same = [](const FloorBounds& a, const FloorBounds& b) {
    return a.min == b.min && a.max == b.max;
  };
  bool unchanged = solidsFrom_.size() == proxies_.size();
  for (std::size_t i = 0; unchanged && i < proxies_.size(); ++i) {
    const StaticKey& k = solidsFrom_[i];
    unchanged =
        k.id == proxies_[i].id && k.trigger == proxies_[i].trigger && same(k.bounds, proxies_[i].bounds);
  }
  if (unchanged) return;
  solids_.grid.Clear();
  solids_.outsized.clear();
  solidsFrom_.clear();
  for (std::uint32_t i = 0; i < proxies_.size(); ++i) {
    const Proxy& p = proxies_[i];
    solidsFrom_.push_back({p.id, p.trigger, p.bounds});
    // Triggers push nothing and stay out of the grid, yet they are recorded in solidsFrom_: they
    // take up proxy indices, so one more or less shifts the numbers the grid holds.
    if (!p.trigger && !solids_.grid.Insert(p.bounds, i)) solids_.outsized.push_back(i);
  }
}

template <class Visit>
void PhysicsWorld::ForEachNear(const Layer& layer, const FloorBounds& bounds, Visit&& visit) {
  // Query visits nothing when it returns false, so the fallback repeats no proxy. The fallback
  // ignores the layer, and a grid walk may give one item once per cell, so visitors must filter
  // for themselves.
  if (!layer.grid.Query(bounds, visit)) {
    // Too big for the grid itself: everything is near.
    for (std::uint32_t i = 0; i < proxies_.size(); ++i) visit(i);
    return;
  }
  for (std::uint32_t i : layer.outsized) visit(i);
}

void PhysicsWorld::MoveBodies(double seconds) {
  const auto dt = float(seconds);
  for (Rigidbody* body : bodies_) {
    if (!body->isActiveAndEnabled() || body->isKinematic) continue;
    Entity& entity = body->entity();
    Transform& t = entity.transform();
    const glm::vec2 step{body->velocity.x * dt, body->velocity.z * dt};
    bodyShapes_.clear();
    for (const Collider* c : body->colliders_) {
      if (!c->participating() || c->isTrigger) continue;
      FloorShape s = c->CurrentWorldShape();
      s.center += step;
      bodyShapes_.push_back(s);
    }
    const glm::vec2 push = bodyShapes_.empty() ? glm::vec2(0.f) : PushOutOfSolids(entity);
    // A velocity of 3 along x over 0.02 s gives a step of 0.06; a push of -0.01 leaves a move of
    // 0.05. The y here is world z.
    const glm::vec2 move = step + push;
    if (move.x != 0.f || move.y != 0.f) t.SetPosition(t.position() + glm::vec3(move.x, 0.f, move.y));
  }
}

glm::vec2 PhysicsWorld::PushOutOfSolids(const Entity& body) {
  glm::vec2 push{0.f};
  // One push is shared by all the body's shapes, so they keep their places relative to each other.
  // Leaving one solid can lead into another, hence the repeats, up to the limit.
  for (int iteration = 0; iteration < kMaxPushIterations; ++iteration) {
    bool pushed = false;
    for (const FloorShape& base : bodyShapes_) {
      FloorShape moved = base;
      moved.center += push;
      const FloorBounds near = moved.Bounds();
      // near is not updated as moved shifts, so a solid reached only through a push in this walk
      // is left to the next pass, if there is one.
      ForEachNear(solids_, near, [&](std::uint32_t index) {
        const Proxy& solid = proxies_[index];
        if (solid.trigger || solid.body || !solid.bounds.Overlaps(near)) return;
        glm::vec2 out;
        if (!MinimumTranslation(moved, solid.shape, out)) return;
        if (solid.entity->IsDescendantOf(body)) return;  // carried: it moves with the body
        push += out;
        moved.center += out;
        pushed = true;
      });
    }
    if (!pushed) break;
  }
  return push;
}

// The caller passes a trigger as volume. With two body triggers of ids 3 and 7, the query from 3
// accepts and the one from 7 refuses. Two static colliders form no pair.
bool PhysicsWorld::Qualifies(const Proxy& volume, const Proxy& other) {
  // Each pair is found from exactly one side.
  if (!volume.body) return other.body;            // a static volume: bodies only
  if (!other.body) return !other.trigger;         // static volumes find this body themselves
  return !other.trigger || volume.id < other.id;  // two bodies' volumes: the older one asks
}

bool PhysicsWorld::Carried(const Proxy& a, const Proxy& b) {
  return (b.body && a.entity->IsDescendantOf(*b.entity)) || (a.body && b.entity->IsDescendantOf(*a.entity));
}

void PhysicsWorld::FindPairs() {
  for (std::uint32_t v = 0; v < proxies_.size(); ++v) {
    if (!proxies_[v].trigger || proxies_[v].doomed) continue;
    // A new stamp for each volume lets a proxy through once, though it may be listed in several
    // cells or turn up in both layers. MergeContacts relies on this, as it expects a key once.
    ++queryStamp_;
    const auto visit = [&](std::uint32_t o) {
      const Proxy& volume = proxies_[v];
      Proxy& other = proxies_[o];
      if (other.visited == queryStamp_) return;
      other.visited = queryStamp_;
      if (o == v || other.doomed || other.entity == volume.entity) return;
      if (!Qualifies(volume, other) || !volume.bounds.Overlaps(other.bounds)) return;
      if (!Overlap(volume.shape, other.shape) || Carried(volume, other)) return;
      pairs_.push_back({PairKey(volume.id, other.id), v, o});
    };
    ForEachNear(bodyLayer_, proxies_[v].bounds, visit);
    if (proxies_[v].body) ForEachNear(solids_, proxies_[v].bounds, visit);
  }
}

// FindPairs skips entities awaiting destruction, so their contacts look ended. Such a contact is
// kept without an event, and OnEntityDestroyed then sends the survivor its Exit.
bool PhysicsWorld::Held(const Contact& c) {
  const Entity* v = c.volume.get();
  const Entity* o = c.other.get();
  return (v && v->pendingDestroy()) || (o && o->pendingDestroy());
}

void PhysicsWorld::MergeContacts() {
  std::sort(pairs_.begin(), pairs_.end(), [](const Pair& a, const Pair& b) { return a.key < b.key; });
  nextContacts_.clear();
  events_.clear();
  std::size_t i = 0;
  std::size_t j = 0;
  // Both lists are sorted by key. Contacts 2 and 5 against pairs 5 and 9 give Exit for 2, Stay for
  // 5 and Enter for 9, and the new table holds 5 and 9, again in order, as the binary search in
  // FindContact needs.
  while (i < contacts_.size() || j < pairs_.size()) {
    const bool ended = j == pairs_.size() || (i < contacts_.size() && contacts_[i].key < pairs_[j].key);
    const bool began = !ended && (i == contacts_.size() || pairs_[j].key < contacts_[i].key);
    if (ended) {
      Contact& c = contacts_[i++];
      if (Held(c)) {
        nextContacts_.push_back(std::move(c));
        continue;
      }
      events_.push_back(
          {EventKind::Exit, c.key, 0, std::move(c.volume), std::move(c.other), c.toldVolume, c.toldOther});
    } else if (began) {
      const Pair& p = pairs_[j++];
      const Proxy& volume = proxies_[p.volume];
      const Proxy& other = proxies_[p.other];
      events_.push_back({EventKind::Enter, p.key, std::uint32_t(nextContacts_.size()), {}, {}, false, false});
      nextContacts_.push_back({p.key, volume.id, other.id, volume.entity, other.entity, false, false});
    } else {
      events_.push_back(
          {EventKind::Stay, pairs_[j++].key, std::uint32_t(nextContacts_.size()), {}, {}, false, false});
      // Moving the old contact over keeps its told flags, which decide who gets Stay and Exit.
      nextContacts_.push_back(std::move(contacts_[i++]));
    }
  }
  contacts_.swap(nextContacts_);
  nextContacts_.clear();
}

PhysicsWorld::Contact* PhysicsWorld::FindContact(std::uint64_t key) {
  auto it = std::lower_bound(contacts_.begin(), contacts_.end(), key,
                             [](const Contact& c, std::uint64_t k) { return c.key < k; });
  return it != contacts_.end() && it->key == key ? &*it : nullptr;
}

PhysicsWorld::Contact* PhysicsWorld::FindContact(const Event& event) {
  // The index is a hint: erased contacts shift later ones down, so the key has to match, or the
  // search by key decides. Null means the contact ended.
  if (event.at < contacts_.size() && contacts_[event.at].key == event.key) return &contacts_[event.at];
  return FindContact(event.key);
}

void PhysicsWorld::Deliver() {
  // By index, and every pointer fetched again after each callback: a callback
  // may end contacts (destruction outside a frame) or add colliders.
  for (const EventKind pass : {EventKind::Exit, EventKind::Enter, EventKind::Stay}) {
    for (std::size_t e = 0; e < events_.size(); ++e) {
      if (events_[e].kind != pass) continue;
      if (pass == EventKind::Exit) {
        DeliverExit(events_[e]);
        continue;
      }
      for (const bool toVolume : {true, false}) {
        Contact* c = FindContact(events_[e]);
        // The first side's callback may have ended the contact; the second side then gets no Enter
        // or Stay.
        if (!c) break;
        Entity* volume = c->volume.get();
        Entity* other = c->other.get();
        if (!volume || !other) break;
        bool& told = toVolume ? c->toldVolume : c->toldOther;
        Entity& self = toVolume ? *volume : *other;
        Entity& them = toVolume ? *other : *volume;
        if (pass == EventKind::Enter) {
          // Set before the call, so that if the callback destroys the other entity,
          // OnEntityDestroyed sees that this side had Enter and owes it an Exit.
          told = true;
          world_.SendTriggerEnter(self, them);
        } else if (told) {
          world_.SendTriggerStay(self, them);
        }
      }
    }
  }
  events_.clear();
}

void PhysicsWorld::DeliverExit(Event& ev) {
  // The told flags are cleared before each call, so that a destruction inside
  // it (see OnEntityDestroyed) cannot deliver the same Exit again.
  Entity* volume = ev.volume.get();
  Entity* other = ev.other.get();
  if (volume && other && ev.toldVolume) {
    ev.toldVolume = false;
    world_.SendTriggerExit(*volume, *other);
  }
  volume = ev.volume.get();
  other = ev.other.get();
  if (volume && other && ev.toldOther) {
    ev.toldOther = false;
    world_.SendTriggerExit(*other, *volume);
  }
}

void PhysicsWorld::OnEntityDestroyed(Entity& entity) {
  // Contacts of the entity leave the table before any callback runs, so that
  // callbacks (which may destroy more) see a consistent table.
  std::vector<Contact> ended;
  auto keep = contacts_.begin();
  for (auto it = contacts_.begin(); it != contacts_.end(); ++it) {
    if (it->volume.get() == &entity || it->other.get() == &entity) {
      ended.push_back(std::move(*it));
    } else {
      // Closing the gaps in place keeps the key order that FindContact searches by.
      if (keep != it) *keep = std::move(*it);
      ++keep;
    }
  }
  contacts_.erase(keep, contacts_.end());

  // The list is local, so nested destruction cannot disturb this loop; the handles are read afresh
  // each time.
  for (Contact& c : ended) {
    const bool wasVolume = c.volume.get() == &entity;
    Entity* survivor = wasVolume ? c.other.get() : c.volume.get();
    const bool told = wasVolume ? c.toldOther : c.toldVolume;
    if (survivor && told) world_.SendTriggerExit(*survivor, entity);
  }
  // Exits of a step being delivered right now that have not reached the
  // survivor yet: it hears them now, while the entity still exists.
  for (std::size_t e = 0; e < events_.size(); ++e) {
    Event& ev = events_[e];
    if (ev.kind != EventKind::Exit) continue;
    const bool wasVolume = ev.volume.get() == &entity;
    if (!wasVolume && ev.other.get() != &entity) continue;
    Entity* survivor = wasVolume ? ev.other.get() : ev.volume.get();
    const bool told = wasVolume ? ev.toldOther : ev.toldVolume;
    // Cleared for both sides, so DeliverExit has nothing left to send for this event.
    ev.toldVolume = ev.toldOther = false;
    if (survivor && told) world_.SendTriggerExit(*survivor, entity);
  }
}

// ---------------------------------------------------------------- queries

void PhysicsWorld::OverlapCircle(glm::vec3 center, float radius, std::vector<Entity*>& out,
                                 bool includeTriggers) const {
  const FloorShape probe = FloorShape::Circle({center.x, center.z}, radius);
  const FloorBounds bounds = probe.Bounds();
  // Duplicates are looked for only among this call's additions: with two entities already in out,
  // the search starts at index 2.
  const std::size_t first = out.size();
  for (const Collider* c : colliders_) {
    if (!c || !c->participating() || (c->isTrigger && !includeTriggers)) continue;
    Entity* e = &c->entity();
    if (e->pendingDestroy()) continue;
    const FloorShape shape = c->WorldShape();
    if (!shape.Bounds().Overlaps(bounds) || !Overlap(probe, shape)) continue;
    if (std::find(out.begin() + std::ptrdiff_t(first), out.end(), e) == out.end()) out.push_back(e);
  }
}

bool PhysicsWorld::Contains(const Collider& volume, glm::vec3 point) const {
  return volume.WorldShape().Contains({point.x, point.z});
}

bool PhysicsWorld::IsInside(const Collider& volume, const Entity& entity) const {
  return Contains(volume, entity.transform().position());
}

// Reads the table left by the last merge, not present positions. An entity touching with two
// colliders is listed twice.
std::vector<Handle<Entity>> PhysicsWorld::Contacts(const Collider& collider) const {
  std::vector<Handle<Entity>> out;
  if (collider.physics_ != this) return out;
  for (const Contact& c : contacts_) {
    const Handle<Entity>* them = c.volumeId == collider.id_  ? &c.other
                                 : c.otherId == collider.id_ ? &c.volume
                                                             : nullptr;
    if (them && *them) out.push_back(*them);
  }
  return out;
}

std::vector<SolidObstacle> PhysicsWorld::SolidObstacles() const {
  std::vector<SolidObstacle> out;
  for (Collider* c : colliders_) {
    if (!c || c->body_ || c->isTrigger || !c->participating() || c->entity().pendingDestroy()) continue;
    out.push_back({Handle<Entity>(c->entity()), c->CurrentWorldShape()});
  }
  return out;
}

}  // namespace freshstand
