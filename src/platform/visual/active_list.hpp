#pragma once
// The enabled components of one visual kind, per world, kept up to date by the
// components' own OnEnable/OnDisable. The renderer walks these lists instead
// of searching every component of the world each frame. The lists are a part
// of the world's session context, so sessions on other threads never share them.

#include <cstddef>
#include <unordered_map>
#include <vector>

#include "platform/world/world.hpp"

namespace freshstand {

template <class T>
class ActiveList {
 public:
  static const std::vector<T*>& Of(const World& world) {
    static const std::vector<T*> kEmpty;
    auto& lists = Lists(world);
    auto it = lists.find(&world);
    return it == lists.end() ? kEmpty : it->second;
  }
  static void Add(const World& world, T* item, std::size_t& slot) {
    std::vector<T*>& list = Lists(world)[&world];
    slot = list.size();
    list.push_back(item);
  }
  // Swap-removes; the moved element's slot follows it.
  static void Remove(const World& world, T* item, std::size_t& slot) {
    auto& lists = Lists(world);
    auto it = lists.find(&world);
    if (it == lists.end() || slot >= it->second.size() || it->second[slot] != item) return;
    std::vector<T*>& list = it->second;
    list[slot] = list.back();
    list[slot]->activeSlot_ = slot;
    list.pop_back();
    slot = kNotListed;
    if (list.empty()) lists.erase(it);
  }
  static constexpr std::size_t kNotListed = static_cast<std::size_t>(-1);

 private:
  using Table = std::unordered_map<const World*, std::vector<T*>>;
  static Table& Lists(const World& world) { return world.context().template Part<Table>(); }
};

// Base for visual components that list themselves while enabled on an active entity.
template <class T>
class Listed {
 public:
  static const std::vector<T*>& Active(const World& world) { return ActiveList<T>::Of(world); }

 protected:
  Listed() = default;
  ~Listed() { Unlist(); }
  Listed(const Listed&) = delete;
  Listed& operator=(const Listed&) = delete;

  void List(const World& world, T* self) {
    if (activeSlot_ != ActiveList<T>::kNotListed) return;
    world_ = &world;
    self_ = self;
    ActiveList<T>::Add(world, self, activeSlot_);
  }
  void Unlist() {
    if (activeSlot_ != ActiveList<T>::kNotListed) ActiveList<T>::Remove(*world_, self_, activeSlot_);
  }

 private:
  friend class ActiveList<T>;
  const World* world_ = nullptr;
  T* self_ = nullptr;  // kept so that the destructor never casts a half-destroyed object
  std::size_t activeSlot_ = ActiveList<T>::kNotListed;
};

}  // namespace freshstand
