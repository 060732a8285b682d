/*
 * Registers AudioSource under the same name its TypeName() returns, pairing each public data
 * member with a key of the same spelling; play state such as the position is left out.
 */
#include "platform/audio/audio_map_types.hpp"

#include "platform/audio/audio_source.hpp"
#include "platform/maps/type_registry.hpp"

namespace freshstand {

void RegisterAudioTypes(TypeRegistry& r) {
  r.Component<AudioSource>("AudioSource")
      .Field("clip", &AudioSource::clip)
      .Field("volume", &AudioSource::volume)
      .Field("pitch", &AudioSource::pitch)
      .Field("loop", &AudioSource::loop)
      .Field("playOnAwake", &AudioSource::playOnAwake)
      .Field("mute", &AudioSource::mute)
      .Field("outputGroup", &AudioSource::outputGroup);
}

}  // namespace freshstand
