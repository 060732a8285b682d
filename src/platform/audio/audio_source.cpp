/*
 * Creates and finds the world's AudioSystem and runs each source's play state. Play fetches the
 * clip from that system's library and holds a shared pointer to it, Update then advances the
 * position, and Stop or the clip's end resets it. Enabling may start a source, and disabling stops
 * it.
 */
#include "platform/audio/audio_source.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/audio/audio_system.hpp"
#include "platform/audio/clip_synth.hpp"
#include "platform/log/log.hpp"
#include "platform/world/entity.hpp"
#include "platform/world/world.hpp"

namespace freshstand {

namespace {
// Play ids are unique across every source, so the output never confuses two plays.
std::uint64_t NextPlayId() {
  static std::atomic<std::uint64_t> next{0};
  // The first id is 1, so a source whose playId is still 0 has never played.
  return ++next;
}
}  // namespace

// ---------------------------------------------------------------- AudioSystem

AudioSystem::AudioSystem() : clips_(BuiltInClips()) {}

AudioSystem& AudioSystem::Of(World& world) {
  constexpr const char* kRootName = "AudioSystem";
  // The root by name is the quick way (every Play asks); the full search is the fallback.
  if (Entity* root = world.FindRoot(kRootName)) {
    if (AudioSystem* audio = root->GetComponent<AudioSystem>()) return *audio;
  }
  if (AudioSystem* audio = world.FindComponent<AudioSystem>(true)) return *audio;
  Entity& root = world.CreateEntityInScene(kRootName, kPersistentScene);
  return root.AddComponent<AudioSystem>();
}

void AudioSystem::SetListenerVolume(float volume) {
  listenerVolume_ = std::isnan(volume) ? 0.f : std::clamp(volume, 0.f, 1.f);
}

// ---------------------------------------------------------------- AudioSource

void AudioSource::Play() {
  std::shared_ptr<const AudioClip> data = AudioSystem::Of(world()).clips().Find(clip);
  if (!data) {
    Log::Warning("AudioSource " + entity().Path() + ": no clip named \"" + clip + "\"");
    // A failed Play also ends whatever was sounding before, but leaves the earlier clip data and
    // play id in place.
    Stop();
    return;
  }
  clipData_ = std::move(data);
  playing_ = true;
  time_ = 0;
  playId_ = NextPlayId();
}

void AudioSource::PlayIfNotPlaying() {
  if (!playing_) Play();
}

void AudioSource::Stop() {
  playing_ = false;
  time_ = 0;
}

double AudioSource::clipLength() const {
  // The name is compared because `clip` may have been changed since Play; the length then comes
  // from the library entry of the new name.
  if (clipData_ && clipData_->name == clip) return clipData_->length();
  const std::shared_ptr<const AudioClip> data = AudioSystem::Of(world()).clips().Find(clip);
  return data ? data->length() : 0.0;
}

float AudioSource::effectiveVolume() const { return mute ? 0.f : std::clamp(volume, 0.f, 1.f); }

// A pitch of 0 or below becomes 0.1, so playback neither stalls nor runs backwards.
float AudioSource::effectivePitch() const { return std::clamp(pitch, kMinimumPitch, kMaximumPitch); }

void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Update() {
  if (!playing_ || !clipData_) return;
  const double length = clipData_->length();
  time_ += world().time().unscaledDeltaTime * effectivePitch();
  if (time_ < length) return;
  if (loop && length > 0) {
    // Keeps the overshoot so loops stay in time: 1.25 s into a 1 s clip becomes 0.25, even if one
    // step spans several loops. An empty clip has length 0 and takes the other branch, since fmod
    // by 0 gives NaN.
    time_ = std::fmod(time_, length);
  } else {
    playing_ = false;
    time_ = 0;
  }
}

}  // namespace freshstand
