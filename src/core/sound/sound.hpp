#pragma once
// One configured sound of a map's sound manager: its lookup name, mixer
// group, clip (or clips to pick from at random), loop, play-at-start, volume
// and pitch, and the audio source made for it. Sounds and their settings are
// map data (see SoundSettings).

#include <algorithm>
#include <string>
#include <vector>

#include "platform/audio/audio_source.hpp"
#include "platform/world/handle.hpp"

namespace freshstand {

// Which mixer group a sound goes through.
enum class SoundType : int { SFX = 0, UI = 1, Music = 2 };

struct Sound {
  static constexpr float kMinimumPitch = AudioSource::kMinimumPitch;
  static constexpr float kMaximumPitch = AudioSource::kMaximumPitch;

  std::string name;  // the lookup key
  SoundType type = SoundType::SFX;
  std::string audioClip;                // a clip of the world's library
  std::vector<std::string> audioClips;  // alternatives for playRandomClip
  bool loop = false;
  bool playRandomClip = false;  // pick one of audioClips when the source is made
  bool playOnAwake = false;
  float m_volume = 1.f;
  float m_pitch = 1.f;
  Handle<AudioSource> source;  // made by the sound manager

  float volume() const { return std::clamp(m_volume, 0.f, 1.f); }
  void SetVolume(float value) { m_volume = std::clamp(value, 0.f, 1.f); }
  float pitch() const { return std::clamp(m_pitch, kMinimumPitch, kMaximumPitch); }
  void SetPitch(float value) { m_pitch = std::clamp(value, kMinimumPitch, kMaximumPitch); }
};

}  // namespace freshstand
