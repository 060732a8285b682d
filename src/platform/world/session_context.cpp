#include "platform/world/session_context.hpp"

namespace freshstand {

namespace {
thread_local SessionContext* current = nullptr;
}  // namespace

SessionContext::~SessionContext() {
  // A part may use one made before it: free them last to first.
  for (std::size_t i = parts_.size(); i-- > 0;) parts_[i].reset();
}

SessionContext& SessionContext::Current() {
  if (current) return *current;
  thread_local SessionContext threadDefault;
  return threadDefault;
}

SessionContext::Scope::Scope(SessionContext& context) : previous_(current) { current = &context; }

SessionContext::Scope::~Scope() { current = previous_; }

}  // namespace freshstand
