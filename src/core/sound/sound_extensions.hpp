#pragma once
// One-off sounds outside the sound manager's list: a named source entity
// under a parent, a clip played at a parent with a fresh source each time, and
// a clip played once whose source removes itself when the clip has ended.

#include <optional>
#include <string>

#include "core/sound/sound.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/world/entity.hpp"

namespace freshstand::SoundExtensions {

// A child of `parent` named `name` with an audio source, routed to the
// group of `type` when given, on `clip` when given.
AudioSource& CreateAudioSource(Entity& parent, const std::string& name, std::optional<SoundType> type = {},
                               const std::string& clip = {});
// Plays `clip` from a new source under `parent`.
AudioSource& PlayClipAt(Entity& parent, const std::string& clip, std::optional<SoundType> type = {});
// As PlayClipAt; the source's entity goes once the clip has played.
AudioSource& PlayOnShot(Entity& parent, const std::string& clip, std::optional<SoundType> type = {});

}  // namespace freshstand::SoundExtensions
