#pragma once
// An object placed in the world: name, tag, active flag, transform, children
// and components. Entities are created and destroyed through their World.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/world/handle.hpp"
#include "platform/world/object.hpp"
#include "platform/world/transform.hpp"

namespace freshstand {

class Component;
class World;

// Which loaded map owns an entity; entities that survive map changes use kPersistentScene.
using SceneId = int;
inline constexpr SceneId kPersistentScene = -1;

class Entity final : public Object {
 public:
  Entity(World& world, std::string name, SceneId scene);
  ~Entity() override;

  World& world() const { return world_; }
  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  SceneId scene() const { return scene_; }

  // Own flag and the effective one (own flag of this entity and all ancestors).
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  Entity* parent() const { return parent_; }
  const std::vector<Entity*>& children() const { return children_; }
  // Re-parents (nullptr makes it a root). With worldPositionStays the entity keeps
  // its world pose; otherwise its local values are kept under the new parent.
  void SetParent(Entity* parent, bool worldPositionStays = true);
  bool IsDescendantOf(const Entity& ancestor) const;
  // Child by slash-separated path of names ("Arm/Hand"); nullptr when absent.
  Entity* FindChild(std::string_view path) const;
  // Names from the root, slash-separated: how map files and error messages name it.
  std::string Path() const;

  template <class T, class... Args>
  T& AddComponent(Args&&... args);
  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  // Searches this entity and then its descendants, depth first. Inactive ones too
  // when includeInactive is set.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  bool pendingDestroy() const { return pendingDestroy_; }

  // Raised whenever what a walk of this entity's subtree meets may have
  // changed: an entity in it activated or deactivated, children added, moved
  // or gone, components attached or gone, an entity marked for destruction.
  // Caches of a subtree's shape (the HUD's layout) compare it.
  std::uint64_t subtreeChangeStamp() const { return subtreeChangeStamp_; }

 private:
  friend class World;
  Component& Attach(std::unique_ptr<Component> component);
  void RefreshActiveInHierarchy(bool parentActive);
  // Raises the stamp of this entity and of every ancestor.
  void MarkSubtreeChanged();

  World& world_;
  std::string name_;
  std::string tag_ = "Untagged";
  SceneId scene_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool pendingDestroy_ = false;
  std::uint64_t subtreeChangeStamp_ = 0;
  Transform transform_{*this};
  std::size_t slot_ = 0;      // index in the world's table of entities
  Entity* parent_ = nullptr;  // the tree is the world's own structure, kept consistent by it
  std::vector<Entity*> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace freshstand

#include "platform/world/component.hpp"

namespace freshstand {

template <class T, class... Args>
T& Entity::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "components derive from Component");
  auto component = std::make_unique<T>(std::forward<Args>(args)...);
  // A hook the class does not override has the type of Component's own member.
  using Hook = void (Component::*)();
  using TriggerHook = void (Component::*)(Entity&);
  component->phases_ = static_cast<std::uint8_t>(
      (std::is_same_v<decltype(&T::FixedUpdate), Hook> ? 0 : kPhaseFixedUpdate) |
      (std::is_same_v<decltype(&T::Update), Hook> ? 0 : kPhaseUpdate) |
      (std::is_same_v<decltype(&T::LateUpdate), Hook> ? 0 : kPhaseLateUpdate) |
      (std::is_same_v<decltype(&T::OnTriggerEnter), TriggerHook> ? 0 : kPhaseTriggerEnter) |
      (std::is_same_v<decltype(&T::OnTriggerStay), TriggerHook> ? 0 : kPhaseTriggerStay) |
      (std::is_same_v<decltype(&T::OnTriggerExit), TriggerHook> ? 0 : kPhaseTriggerExit));
  return static_cast<T&>(Attach(std::move(component)));
}

template <class T>
T* Entity::GetComponent() const {
  for (const auto& c : components_) {
    if (c->destroyed_) continue;
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> Entity::GetComponents() const {
  std::vector<T*> out;
  for (const auto& c : components_) {
    if (c->destroyed_) continue;
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  }
  return out;
}

template <class T>
T* Entity::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (auto* t = GetComponent<T>()) return t;
  for (Entity* child : children_) {
    if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
  }
  return nullptr;
}

template <class T>
T* Entity::GetComponentInParent() const {
  for (const Entity* e = this; e; e = e->parent_) {
    if (auto* t = e->GetComponent<T>()) return t;
  }
  return nullptr;
}

}  // namespace freshstand
