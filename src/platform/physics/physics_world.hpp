#pragma once
// The physics of the floor plane: bodies that move and are pushed out of static
// solids, and trigger volumes that report who is inside them.
//
// One step (World runs it after every FixedUpdate, 50 times a second):
//   1. Every non-kinematic, enabled Rigidbody moves its entity by velocity * dt
//      (x and z), then is pushed out of every overlapping static solid (a
//      non-trigger Collider on an entity without a Rigidbody) by the shortest
//      move. Its velocity is left as it is, so a body driven into a wall at an
//      angle slides along it. Bodies never push bodies.
//   2. Contacts are found. A pair of colliders is in contact while their shapes
//      overlap, at least one of them is a trigger, at least one of the two
//      entities has a Rigidbody (kinematic or not), and they are on different
//      entities. Two static colliders never touch, so furniture standing in a
//      station's volume sets nothing off. Each pair of colliders is its own
//      contact: an entity with two volumes around a customer reports twice.
//   3. The step's events are collected, then delivered, Exits first, then
//      Enters, then Stays. Each goes to both entities, the volume's first:
//      SendTriggerEnter(volume, other), then SendTriggerEnter(other, volume).
//      Enter comes on the first step of overlap, Stay on every later step while
//      it lasts, Exit on the first step without it. Handles are checked before
//      every delivery, so callbacks may destroy, deactivate, add or move
//      anything; what they change shows from the next step.
//
// A Rigidbody uses the colliders of its own entity. Colliders on entities under
// it (a worker's reach, a carried crate) move with it but never touch that body:
// they do not push it and do not report it. To everything else they are static.
//
// Only colliders that are enabled on entities active in the hierarchy take
// part. When one side of a contact stops taking part:
//   - deactivated (the entity or an ancestor), its collider disabled or
//     destroyed, or its Rigidbody gone so that the pair no longer qualifies:
//     the contact ends at the next step with an Exit to both entities that still
//     exist. An inactive side's components get no callbacks, so in practice the
//     side that is still active hears it. Taking part again later (reactivated
//     inside the volume) gives a fresh Enter.
//   - the entity destroyed: its contacts end at its destruction, with an Exit to
//     the other side only; the destroyed side gets no more callbacks. Between
//     World::Destroy and the end of the frame the doomed entity's contacts are
//     held as they are: no Stay, no new Enter, no Exit until it goes.
// An Exit only ever follows an Enter delivered to the same side.
//
// Queries read the colliders where their entities stand now, not where the
// last step saw them; they walk every collider, so they suit occasional calls.
//
// The broad phase is a grid of CellGrid::kCellSize (4 m) cells, one for static
// solids and one for bodies' colliders. The bodies' grid is rebuilt every step;
// the solids' one only when a static collider came, went or moved. A step's
// cost grows with the pairs that are near each other, and once its storage has
// grown to fit, a step allocates nothing.

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "platform/physics/cell_grid.hpp"
#include "platform/physics/shapes.hpp"
#include "platform/world/handle.hpp"

namespace freshstand {

class World;
class Entity;
class Collider;
class Rigidbody;

// A static solid as the navigation sees it.
struct SolidObstacle {
  Handle<Entity> entity;
  FloorShape shape;
};

class PhysicsWorld {
 public:
  // Pushes out of solids repeat at most this many times per body and step; a
  // body wedged between several walls settles over the following steps.
  static constexpr int kMaxPushIterations = 4;

  explicit PhysicsWorld(World& world);
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // One physics step: moves bodies, then reports trigger enter, stay and exit.
  // A call from inside one of its own callbacks is ignored. The world runs it
  // inside a frame, where destruction waits for the frame's end; called outside
  // one (a tool, a test), a callback must not destroy its own entity, because
  // World::SendTrigger* is still walking that entity's components.
  void Step(double seconds);
  // The entity is about to be destroyed: contacts involving it end now.
  void OnEntityDestroyed(Entity& entity);

  // --- Queries ------------------------------------------------------------
  // Entities whose participating colliders overlap the circle (world XZ of
  // `center`), each once, in collider creation order. Appends to `out`.
  void OverlapCircle(glm::vec3 center, float radius, std::vector<Entity*>& out, bool includeTriggers) const;
  // Whether the world point (its XZ) is inside the collider's shape.
  bool Contains(const Collider& volume, glm::vec3 point) const;
  // Whether the entity's world position is inside the collider's shape.
  bool IsInside(const Collider& volume, const Entity& entity) const;
  // The entities in contact with this collider as of the last step (for a
  // volume: who is inside it).
  std::vector<Handle<Entity>> Contacts(const Collider& collider) const;
  // Every participating static solid, where it stands now, in creation order.
  std::vector<SolidObstacle> SolidObstacles() const;

  std::size_t colliderCount() const { return colliderCount_; }
  std::size_t contactCount() const { return contacts_.size(); }

 private:
  friend class Collider;
  friend class Rigidbody;

  // Registration, from the components' Awake and OnDestroy (and destructors).
  void Register(Collider& collider);
  void Unregister(Collider& collider);
  void Register(Rigidbody& body);
  void Unregister(Rigidbody& body);

  // A collider as one step sees it. The pointers are valid during the step's
  // computation only, never across a callback.
  struct Proxy {
    Entity* entity;
    FloorShape shape;
    FloorBounds bounds;
    std::uint32_t id;
    std::uint32_t visited;  // query stamp, to report a pair once
    bool trigger;
    bool body;    // the entity has a Rigidbody
    bool doomed;  // the entity waits for destruction: no new contacts
  };
  struct Pair {
    std::uint64_t key;
    std::uint32_t volume;  // proxy indices
    std::uint32_t other;
  };
  struct Contact {
    std::uint64_t key;  // both collider ids, the smaller in the high half
    std::uint32_t volumeId;
    std::uint32_t otherId;
    Handle<Entity> volume;
    Handle<Entity> other;
    bool toldVolume = false;  // an Enter went to that side
    bool toldOther = false;
  };
  enum class EventKind : std::uint8_t { Enter, Stay, Exit };
  struct Event {
    EventKind kind;
    std::uint64_t key;
    // Enters and Stays: where the contact stood in the table when the step
    // made it; callbacks that end contacts shift it, so the key is checked.
    std::uint32_t at;
    // Exits only: the contact has already left the table.
    Handle<Entity> volume;
    Handle<Entity> other;
    bool toldVolume;
    bool toldOther;
  };

  static std::uint64_t PairKey(std::uint32_t a, std::uint32_t b) {
    return a < b ? (std::uint64_t(a) << 32) | b : (std::uint64_t(b) << 32) | a;
  }
  void Compact();
  // The proxy of a collider; a body's goes into the bodies' grid at once.
  void AddProxy(Collider& collider, bool body);
  // Fills the solids' grid again unless the static proxies are those it was filled from.
  void RefreshSolids();
  void MoveBodies(double seconds);
  // The total push that frees bodyShapes_ (the body's) from the static solids.
  glm::vec2 PushOutOfSolids(const Entity& body);
  // One grid and the proxies too big for it.
  struct Layer {
    CellGrid grid;
    std::vector<std::uint32_t> outsized;
  };
  // Proxies of the layer in grid cells the bounds touch and the outsized ones;
  // every proxy when the bounds are too big for the grid (visitors filter).
  template <class Visit>
  void ForEachNear(const Layer& layer, const FloorBounds& bounds, Visit&& visit);
  static bool Qualifies(const Proxy& volume, const Proxy& other);
  // One of them sits under the other's entity, which is a body: it moves with it.
  static bool Carried(const Proxy& a, const Proxy& b);
  void FindPairs();
  // A contact whose entity waits for destruction: kept without events.
  static bool Held(const Contact& contact);
  void MergeContacts();
  void Deliver();
  void DeliverExit(Event& event);
  Contact* FindContact(std::uint64_t key);
  // FindContact, trying the table slot the event remembers first.
  Contact* FindContact(const Event& event);

  World& world_;
  // Registered components, in registration order. Leaving ones are nulled at
  // once and squeezed out at the next step, so unloading a map stays linear.
  std::vector<Collider*> colliders_;
  std::vector<Rigidbody*> bodies_;
  std::size_t colliderCount_ = 0;
  bool holes_ = false;
  std::uint32_t nextColliderId_ = 1;
  bool stepping_ = false;

  // Per-step working storage, kept to avoid allocating.
  std::vector<Proxy> proxies_;
  std::vector<std::uint32_t> bodyColliders_;  // colliders_ indices whose shapes wait for the bodies to move
  std::vector<FloorShape> bodyShapes_;        // a moving body's solid shapes
  // Static solids (what bodies are pushed out of) and every collider of a body.
  // Static volumes are in neither: nothing looks for them, they only look.
  Layer solids_;
  Layer bodyLayer_;
  // The static proxies the solids' grid was filled from, in proxy order.
  struct StaticKey {
    std::uint32_t id;
    bool trigger;
    FloorBounds bounds;
  };
  std::vector<StaticKey> solidsFrom_;
  std::uint32_t queryStamp_ = 0;
  std::vector<Pair> pairs_;
  std::vector<Contact> contacts_;  // sorted by key
  std::vector<Contact> nextContacts_;
  std::vector<Event> events_;
};

}  // namespace freshstand
