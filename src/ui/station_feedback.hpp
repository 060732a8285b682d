#pragma once
// What every station does around a transfer besides moving the item: its
// sound, the selection pulse, its markers and the tutorial advance of the map.

#include <string>

#include "core/sound/sound_manager.hpp"
#include "core/stack_manager.hpp"
#include "platform/world/entity.hpp"
#include "platform/world/handle.hpp"
#include "ui/guidance/game_flow_manager.hpp"

namespace freshstand {

// Plays a sound of the map's sound manager, from the start.
inline void StationSound(const std::string& name) {
  if (SoundManager* sound = SoundManager::instance.get()) sound->Play(name);
}

// Plays a sound of the map's sound manager unless it is playing.
inline void StationSoundOnce(const std::string& name) {
  if (SoundManager* sound = SoundManager::instance.get()) sound->PlayOnce(name);
}

// The selection pulse of an item handed over.
inline void StationVibrateSelection() {
  if (const auto& vibrate = StackManager::Instance().VibrateSelection) vibrate();
}

// Shows or hides a marker ("MAX", a guide), touching it only when it changes.
inline void SetShown(const Handle<Entity>& marker, bool shown) {
  if (Entity* entity = marker.get(); entity && entity->activeSelf() != shown) entity->SetActive(shown);
}

// Completes the tutorial's current step (the caller has set its own flag).
inline void AdvanceTutorial(const GameFlowAdvance& options = {}) {
  if (GameFlowManager* flow = GameFlowManager::Instance.get()) flow->MakeGameFlow(options);
}

}  // namespace freshstand
