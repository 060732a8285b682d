#pragma once
// Multicast event slots with lock-free subscription.
//
// A slot holds an immutable list of handlers. Subscribe and Unsubscribe build
// a new list and swap it in with compare-and-swap, retrying when another
// thread changed the slot first, so no concurrent change is lost. Raising
// reads the list once and calls it; handlers added or removed meanwhile take
// effect from the next raise.
//
// Old lists are freed only when no thread is inside the slot: every reader
// (a raise, or a writer copying the list) holds the slot's reader count while
// it uses a list, and a list taken out of the slot is retired and freed once
// a pass finds the count at zero after the list was retired.

#include <atomic>
#include <cstddef>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/world/handle.hpp"
#include "platform/world/object.hpp"

namespace freshstand {

class GlobalEvents;
template <auto Member>
class HubEvent;

namespace event_detail {
template <class M>
struct MethodClass;
template <class C, class R, class... A>
struct MethodClass<R (C::*)(A...)> {
  using type = C;
};
template <class C, class R, class... A>
struct MethodClass<R (C::*)(A...) const> {
  using type = C;
};
template <class C, class R, class... A>
struct MethodClass<R (C::*)(A...) noexcept> {
  using type = C;
};
template <class C, class R, class... A>
struct MethodClass<R (C::*)(A...) const noexcept> {
  using type = C;
};
template <auto Method>
using ClassOf = typename MethodClass<decltype(Method)>::type;
}  // namespace event_detail

// One subscriber: an object and one of its methods, or a free function. Two
// handlers are equal when they name the same object and the same method.
template <class... Args>
class EventHandler {
 public:
  // `object.*Method`. An engine object (a component) that is destroyed while
  // still subscribed is skipped by raises and dropped from the slot; any other
  // object must unsubscribe before it goes.
  template <auto Method>
  static EventHandler Of(event_detail::ClassOf<Method>& object) {
    using T = event_detail::ClassOf<Method>;
    EventHandler h;
    h.object_ = static_cast<void*>(&object);
    h.thunk_ = &CallMember<T, Method>;
    if constexpr (std::is_base_of_v<Object, T>) {
      h.owner_ = Handle<Object>(static_cast<Object*>(&object));
      h.tracked_ = true;
    }
    return h;
  }
  template <void (*Function)(Args...)>
  static EventHandler Of() {
    EventHandler h;
    h.thunk_ = &CallFree<Function>;
    return h;
  }

  friend bool operator==(const EventHandler& a, const EventHandler& b) {
    return a.object_ == b.object_ && a.thunk_ == b.thunk_;
  }

  // False once the handler's engine object has been destroyed. Main thread only.
  bool Alive() const { return !tracked_ || static_cast<bool>(owner_); }
  void operator()(Args... args) const { thunk_(object_, args...); }

 private:
  using Thunk = void (*)(void*, Args...);
  // One function per (class, method): its address tells methods apart.
  template <class T, auto Method>
  static void CallMember(void* object, Args... args) {
    (static_cast<T*>(object)->*Method)(args...);
  }
  template <void (*Function)(Args...)>
  static void CallFree(void*, Args... args) {
    Function(args...);
  }

  void* object_ = nullptr;
  Thunk thunk_ = nullptr;
  Handle<Object> owner_;
  bool tracked_ = false;
};

template <class... Args>
class EventSlot {
 public:
  using Handler = EventHandler<Args...>;

  constexpr EventSlot() = default;
  ~EventSlot() {
    delete head_.load();
    FreeChain(retired_.exchange(nullptr));
  }
  EventSlot(const EventSlot&) = delete;
  EventSlot& operator=(const EventSlot&) = delete;

  // Appends the handler; a handler subscribed twice is called twice. Any thread.
  void Subscribe(const Handler& handler) {
    Replace([&](const std::vector<Handler>& from, std::vector<Handler>& to) {
      to.reserve(from.size() + 1);
      to.assign(from.begin(), from.end());
      to.push_back(handler);
      return true;
    });
  }
  // Removes the most recently added equal handler; nothing when there is none. Any thread.
  void Unsubscribe(const Handler& handler) {
    Replace([&](const std::vector<Handler>& from, std::vector<Handler>& to) {
      for (std::size_t i = from.size(); i-- > 0;) {
        if (from[i] == handler) {
          to.reserve(from.size() - 1);
          to.insert(to.end(), from.begin(), from.begin() + static_cast<std::ptrdiff_t>(i));
          to.insert(to.end(), from.begin() + static_cast<std::ptrdiff_t>(i) + 1, from.end());
          return true;
        }
      }
      return false;
    });
  }
  template <auto Method>
  void Subscribe(event_detail::ClassOf<Method>& object) {
    Subscribe(Handler::template Of<Method>(object));
  }
  template <auto Method>
  void Unsubscribe(event_detail::ClassOf<Method>& object) {
    Unsubscribe(Handler::template Of<Method>(object));
  }

  std::size_t HandlerCount() const {
    ReadGuard guard(readers_);
    const List* list = head_.load();
    return list ? list->handlers.size() : 0;
  }

 private:
  friend class GlobalEvents;
  template <auto Member>
  friend class HubEvent;

  // Calls every handler in subscription order, on the caller's stack. A handler
  // that throws ends the raise; the exception reaches the raiser. Main thread.
  void Raise(Args... args) {
    bool sawDestroyed = false;
    {
      ReadGuard guard(readers_);
      const List* list = head_.load();
      if (!list) return;
      for (const Handler& handler : list->handlers) {
        if (!handler.Alive()) {
          sawDestroyed = true;
          continue;
        }
        handler(args...);
      }
    }
    if (sawDestroyed) {
      Replace([](const std::vector<Handler>& from, std::vector<Handler>& to) {
        for (const Handler& h : from) {
          if (h.Alive()) to.push_back(h);
        }
        return to.size() != from.size();
      });
    } else {
      Reclaim();
    }
  }

  struct List {
    std::vector<Handler> handlers;  // never changed once published
    List* nextRetired = nullptr;
  };

  class ReadGuard {
   public:
    explicit ReadGuard(std::atomic<int>& readers) : readers_(readers) { readers_.fetch_add(1); }
    ~ReadGuard() { readers_.fetch_sub(1); }
    ReadGuard(const ReadGuard&) = delete;
    ReadGuard& operator=(const ReadGuard&) = delete;

   private:
    std::atomic<int>& readers_;
  };

  // `edit(from, to)` fills `to` with the new handlers and says whether anything changed.
  template <class Edit>
  void Replace(Edit edit) {
    {
      ReadGuard guard(readers_);
      static const std::vector<Handler> kNone;
      List* current = head_.load();
      for (;;) {
        std::vector<Handler> next;
        if (!edit(current ? current->handlers : kNone, next)) break;
        List* fresh = next.empty() ? nullptr : new List{std::move(next)};
        if (head_.compare_exchange_weak(current, fresh)) {
          if (current) Retire(current);
          break;
        }
        delete fresh;  // another change came first; `current` now holds it
      }
    }
    Reclaim();
  }

  void Retire(List* list) {
    List* top = retired_.load();
    do {
      list->nextRetired = top;
    } while (!retired_.compare_exchange_weak(top, list));
  }

  void Reclaim() {
    List* batch = retired_.exchange(nullptr);
    if (!batch) return;
    // Every list in the batch left the slot before this point, so a reader that
    // still holds one is counted now.
    if (readers_.load() == 0) {
      FreeChain(batch);
      return;
    }
    List* tail = batch;
    while (tail->nextRetired) tail = tail->nextRetired;
    List* top = retired_.load();
    do {
      tail->nextRetired = top;
    } while (!retired_.compare_exchange_weak(top, batch));
  }

  static void FreeChain(List* list) {
    while (list) {
      List* next = list->nextRetired;
      delete list;
      list = next;
    }
  }

  std::atomic<List*> head_{nullptr};
  mutable std::atomic<int> readers_{0};
  std::atomic<List*> retired_{nullptr};
};

}  // namespace freshstand
