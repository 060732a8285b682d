#pragma once
// Weak references between engine objects.
//
// Every Object owns a small shared liveness record that points back at it. The
// record is cleared when the object is destroyed (at the end of the frame, or
// at once when its map is unloaded), so every Handle taken from it reads as
// empty from then on. Game code keeps Handles, never raw pointers, in anything
// that lives longer than one call.

#include <cstddef>
#include <memory>
#include <type_traits>

#include "platform/world/object.hpp"

namespace freshstand {

template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}  // NOLINT: reads like a null pointer
  Handle(T* target) {        // NOLINT: a handle is taken from any live object
    if (target) liveness_ = static_cast<const Object*>(target)->liveness();
  }
  Handle(T& target) : Handle(&target) {}  // NOLINT

  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U> && !std::is_same_v<T, U>>>
  Handle(const Handle<U>& other) : liveness_(other.liveness_) {}  // NOLINT: upcast

  // The target, or nullptr once it is gone.
  T* get() const { return liveness_ && liveness_->target ? static_cast<T*>(liveness_->target) : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool expired() const { return get() == nullptr; }
  void reset() { liveness_.reset(); }

  // Equal when both name the same live object, or both are empty.
  friend bool operator==(const Handle& a, const Handle& b) { return a.get() == b.get(); }
  friend bool operator==(const Handle& a, const T* b) { return a.get() == b; }

 private:
  template <class U>
  friend class Handle;
  std::shared_ptr<const Liveness> liveness_;
};

}  // namespace freshstand
