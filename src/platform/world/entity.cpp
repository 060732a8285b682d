/*
 * Keeps the entity tree consistent: parent and child links, the effective active flag derived from
 * them, and the change stamps that let caches notice a different subtree. Activation flows down
 * from an entity to its descendants, while stamps flow up to its ancestors. The world is told
 * about activation changes, roots gained or lost and new components.
 */
#include "platform/world/entity.hpp"

#include <algorithm>

#include "platform/world/world.hpp"

namespace freshstand {

Entity::Entity(World& world, std::string name, SceneId scene)
    : world_(world), name_(std::move(name)), scene_(scene) {}

Entity::~Entity() = default;

void Entity::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
  // After the whole subtree has its new state: a callback on the way may have looked.
  MarkSubtreeChanged();
}

// One stamp is drawn and shared by the whole chain up to the root, so a cache held at any ancestor
// sees a new value.
void Entity::MarkSubtreeChanged() {
  const std::uint64_t stamp = world_.NextStructureStamp();
  for (Entity* e = this; e; e = e->parent_) e->subtreeChangeStamp_ = stamp;
}

void Entity::RefreshActiveInHierarchy(bool parentActive) {
  const bool now = parentActive && activeSelf_;
  // An unchanged effective flag means nothing below can change either, so the walk stops. A child
  // with its own flag off stays inactive when its parent is activated, and its subtree is skipped.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  world_.EntityActivationChanged(*this, now);
  // Children are walked by index: a callback above may re-parent or add children.
  for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshActiveInHierarchy(now);
}

void Entity::SetParent(Entity* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  if (parent && (parent == this || parent->IsDescendantOf(*this))) return;  // no cycles
  // The world pose is read before any link changes, because afterwards it would be computed
  // through the new parent.
  const glm::vec3 worldPos = transform_.position();
  const glm::quat worldRot = transform_.rotation();
  const glm::vec3 worldScale = transform_.lossyScale();

  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    // The old ancestors must be stamped while they are still known; the call at the end reaches
    // only the new chain.
    parent_->MarkSubtreeChanged();
  } else {
    world_.RemoveRoot(*this);
  }
  parent_ = parent;
  transform_.Touch();  // a new parent chain: the world pose may have changed
  if (parent_) {
    parent_->children_.push_back(this);
    scene_ = parent_->scene_;
  } else {
    world_.AddRoot(*this);
  }

  if (worldPositionStays) {
    transform_.SetPosition(worldPos);
    transform_.SetRotation(worldRot);
    const glm::vec3 parentScale = parent_ ? parent_->transform_.lossyScale() : glm::vec3(1.f);
    // World scale 2 under a parent of scale 4 gives local scale 0.5. The lower bound keeps a zero
    // parent scale from dividing by zero.
    transform_.SetLocalScale(worldScale / glm::max(parentScale, glm::vec3(1e-6f)));
  }
  RefreshActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
  MarkSubtreeChanged();
}

bool Entity::IsDescendantOf(const Entity& ancestor) const {
  for (const Entity* p = parent_; p; p = p->parent_) {
    if (p == &ancestor) return true;
  }
  return false;
}

// An empty path returns this entity. "Arm/Hand" first looks for "Arm" with "Hand" left over, then
// for "Hand" with nothing left. The first child with a matching name is taken without going back,
// so a second "Arm" is not tried if the first has no "Hand".
Entity* Entity::FindChild(std::string_view path) const {
  const Entity* at = this;
  while (!path.empty()) {
    const auto slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const Entity* next = nullptr;
    for (const Entity* c : at->children_) {
      if (c->name_ == part && !c->pendingDestroy_) {
        next = c;
        break;
      }
    }
    if (!next) return nullptr;
    at = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Entity*>(at);
}

std::string Entity::Path() const {
  std::string path = name_;
  for (const Entity* p = parent_; p; p = p->parent_) path = p->name_ + "/" + path;
  return path;
}

Component& Entity::Attach(std::unique_ptr<Component> component) {
  Component& c = *component;
  // The owner is set before Register, since the component reaches its world through it. The
  // reference taken above stays valid because moving the unique_ptr does not move the component.
  c.entity_ = this;
  components_.push_back(std::move(component));
  MarkSubtreeChanged();
  world_.Register(c);
  return c;
}

}  // namespace freshstand
