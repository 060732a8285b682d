#pragma once
// A sound emitter on an entity: which clip, how loud, how fast, looping or
// not, and which mixer group it goes through. The model keeps the playing
// state and the position in the clip on the world's real-time clock, so the
// game behaves the same with or without a sound device; the device output
// (render/audio) only reads it.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/audio/audio_clip.hpp"
#include "platform/world/component.hpp"

namespace freshstand {

class AudioSource : public Component {
 public:
  std::string_view TypeName() const override { return "AudioSource"; }
  static constexpr float kMinimumPitch = 0.1f;  // slower than this is inaudible mush
  static constexpr float kMaximumPitch = 3.f;

  std::string clip;    // a name from the world's clip library
  float volume = 1.f;  // 0..1
  float pitch = 1.f;   // playback speed, 0.1..3
  bool loop = false;
  bool playOnAwake = false;  // plays each time it becomes enabled
  bool mute = false;
  std::string outputGroup;  // "SFX", "UI", "Music"; empty is the master

  // From the start, even while playing. An unknown clip logs a warning and plays nothing.
  void Play();
  // Plays only when not playing already: a sound that must not stutter.
  void PlayIfNotPlaying();
  void Stop();
  bool isPlaying() const { return playing_; }
  // Seconds into the clip.
  double time() const { return time_; }
  // Length of the current (or else the named) clip in seconds; 0 when there is none.
  double clipLength() const;
  // Changes on every Play, so the output can tell a restart from a continuation.
  std::uint64_t playId() const { return playId_; }
  const std::shared_ptr<const AudioClip>& playingClip() const { return clipData_; }
  float effectiveVolume() const;
  float effectivePitch() const;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  std::shared_ptr<const AudioClip> clipData_;
  bool playing_ = false;
  double time_ = 0;
  std::uint64_t playId_ = 0;
};

}  // namespace freshstand
