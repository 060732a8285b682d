#pragma once
// A class's registered instance, kept per game session. Declared as a static
// member and used like a weak Handle:
//
//   inline static InstanceSlot<GameManager> instance;     // in the class
//   if (!instance) instance = this;                       // first live one wins (Awake)
//   instance = this;                                      // last created wins
//   if (GameManager* m = GameManager::instance.get()) ... // elsewhere
//
// Every read and write goes to the slot of the session current on this
// thread (GameContext::Current()). The slot keeps a weak handle, so one that
// was destroyed, or belonged to an unloaded map, reads as absent.

#include <cstddef>
#include <type_traits>

#include "core/game_context.hpp"
#include "platform/world/handle.hpp"

namespace freshstand {

template <class T>
class InstanceSlot {
 public:
  constexpr InstanceSlot() = default;
  InstanceSlot(const InstanceSlot&) = delete;
  InstanceSlot& operator=(const InstanceSlot&) = delete;

  InstanceSlot& operator=(T* target) {
    Stored() = target ? Handle<Object>(static_cast<Object*>(target)) : Handle<Object>();
    return *this;
  }
  InstanceSlot& operator=(T& target) { return *this = &target; }
  InstanceSlot& operator=(const Handle<T>& target) { return *this = target.get(); }
  InstanceSlot& operator=(std::nullptr_t) {
    Stored().reset();
    return *this;
  }

  // The registered instance, or nullptr when none is registered or it is gone.
  T* get() const { return static_cast<T*>(Stored().get()); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool expired() const { return get() == nullptr; }
  void reset() { Stored().reset(); }

  // A handle of the registered instance at this moment.
  template <class U, class = std::enable_if_t<std::is_base_of_v<U, T>>>
  operator Handle<U>() const {  // NOLINT: reads like the handle it used to be
    return Handle<U>(get());
  }

  friend bool operator==(const InstanceSlot& a, const T* b) { return a.get() == b; }

 private:
  static Handle<Object>& Stored() { return GameContext::Current().registries.Slot<T>(); }
};

}  // namespace freshstand
