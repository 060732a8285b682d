#pragma once
// The game's sounds, made in code: short, bright effects and a looping tune.
// Clips: "Pick", "CashCollect", "CashInvest", "UnlockItem", "Unlock Item",
// "Trash", "ButtonClick", "TrafficSound", "DroneHorn", and "BG" (eight bars of
// melody, bass, chords and light drums that loop without a seam).

#include <memory>
#include <string_view>

#include "platform/audio/audio_clip.hpp"

namespace freshstand {

inline constexpr int kSynthSampleRate = 44100;

// Every built-in clip, made once on first use.
const ClipLibrary& BuiltInClips();

// One clip by name; nullptr for a name that is not built in.
std::shared_ptr<AudioClip> SynthesiseClip(std::string_view name);

}  // namespace freshstand
