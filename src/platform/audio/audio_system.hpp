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

  // The application's master volume, 0..1, on top of the mixer: what a
  // "sound off" switch turns to 0 without touching the mixer's levels.
  float listenerVolume() const { return listenerVolume_; }
  // Kept within 0..1; NaN counts as 0.
  void SetListenerVolume(float volume);

 private:
  AudioMixer mixer_;
  ClipLibrary clips_;
  float listenerVolume_ = 1.f;
};

}  // namespace freshstand
