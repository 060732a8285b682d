#pragma once
// Listeners for the kit's events that call a member while its component
// lives. Events (button clicks, element state changes) may outlive the
// components listening to them, so a listener holds a weak handle and a
// destroyed listener is silently skipped.

#include "platform/world/handle.hpp"

namespace freshstand::Quenholt {

// A listener for an event of any arguments that calls `(self.*method)()`.
template <class T>
auto CallWhileAlive(T& self, void (T::*method)()) {
  return [target = Handle<T>(&self), method](auto&&...) {
    if (T* live = target.get()) (live->*method)();
  };
}

}  // namespace freshstand::Quenholt
