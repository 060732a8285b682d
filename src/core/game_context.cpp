#include "core/game_context.hpp"

#include <atomic>

#include "core/stack_manager.hpp"

namespace freshstand {

std::size_t InstanceRegistry::NextSlotIndex() {
  static std::atomic<std::size_t> next{0};
  return next.fetch_add(1);
}

GameContext::GameContext() = default;

GameContext::~GameContext() {
  // The transfers hold handles and a haptic hook: they go before the slots they may point into.
  stackManager_.reset();
}

StackManager& GameContext::stackManager() {
  if (!stackManager_) stackManager_.reset(new StackManager());
  return *stackManager_;
}

}  // namespace freshstand
