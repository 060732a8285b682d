/*
 * Keeps each thread's current context in a pointer that nested Scopes save and restore like a
 * stack. Parts are made lazily into slots whose index is fixed per type for the whole process.
 */
#include "platform/world/session_context.hpp"

#include <stdexcept>
#include <string>

namespace freshstand {

namespace {
thread_local SessionContext* current = nullptr;
}  // namespace

SessionContext::~SessionContext() {
  // A part may use one made before it: free them last made first.
  for (auto it = madeOrder_.rbegin(); it != madeOrder_.rend(); ++it) {
    delete parts_[*it].exchange(nullptr);
  }
}

std::size_t SessionContext::NextPartIndex() {
  static std::atomic<std::size_t> next{0};
  const std::size_t index = next.fetch_add(1);
  if (index >= kMaxPartTypes) {
    throw std::logic_error("SessionContext: more than " + std::to_string(kMaxPartTypes) + " part types");
  }
  return index;
}

// Part() comes here after reading an empty slot. The lock isn't recursive, so a part's constructor
// must not ask this context for another part that is still unmade.
SessionContext::PartBase* SessionContext::Make(std::atomic<PartBase*>& slot, Maker make) {
  const std::lock_guard<std::mutex> lock(making_);
  if (PartBase* made = slot.load(std::memory_order_acquire)) return made;  // another thread was first
  // Subtracting the array's start from the slot's address gives back the part's index.
  madeOrder_.push_back(static_cast<std::size_t>(&slot - parts_.data()));
  PartBase* part = make().release();
  slot.store(part, std::memory_order_release);
  return part;
}

SessionContext& SessionContext::Current() {
  if (current) return *current;
  thread_local SessionContext threadDefault;
  return threadDefault;
}

SessionContext::Scope::Scope(SessionContext& context) : previous_(current) { current = &context; }

SessionContext::Scope::~Scope() { current = previous_; }

}  // namespace freshstand
