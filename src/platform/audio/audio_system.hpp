#pragma once
// The world's audio state: the mixer and the clip library every AudioSource
// plays from. One per world, on a persistent root entity "AudioSystem".

#include <string_view>

#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_mixer.hpp"
#include "platform/world/component.hpp"

namespace freshstand {

class World;

class AudioSystem final : public Component {
 public:
  std::string_view TypeName() const override { return "AudioSystem"; }
  // The world's audio system, created with the built-in clips when absent.
  static AudioSystem& Of(World& world);
  AudioSystem();

  AudioMixer& mixer() { return mixer_; }
  const AudioMixer& mixer() const { return mixer_; }
  // Starts with the built-in clips; tests and tools may add their own.
  ClipLibrary& clips() { return clips_; }
  const ClipLibrary& clips() const { return clips_; }

 private:
  AudioMixer mixer_;
  ClipLibrary clips_;
};

}  // namespace freshstand
