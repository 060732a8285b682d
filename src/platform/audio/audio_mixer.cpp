/*
 * Turns settings into decibels and decibels into linear gain, and holds the fixed tree of mixer
 * groups that those levels apply to. SetFloat stores a level by parameter name, and GroupGain
 * later multiplies levels from a group up to the master. The clip library's look-ups are
 * implemented here too.
 */
#include "platform/audio/audio_mixer.hpp"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_clip.hpp"

namespace freshstand {

namespace {
// The settings curve: 0..1 spans the mixer's 80 dB of range.
constexpr float kSettingRangeDecibels = 80.f;
// The value the game passes for "do not touch this parameter".
constexpr float kLeaveUnchanged = -1.f;
}  // namespace

std::optional<float> MixerDecibels(float value) {
  if (value == kLeaveUnchanged) return std::nullopt;
  // 0.75 gives 0.75 × 80 − 80 = −20 dB, which DecibelsToGain turns into 0.1. Nothing is clamped
  // here; SetFloat does that.
  return value * kSettingRangeDecibels - kSettingRangeDecibels;
}

float DecibelsToGain(float decibels) {
  if (decibels <= AudioMixer::kSilentDecibels) return 0.f;
  return std::pow(10.f, decibels / 20.f);
}

AudioMixer::AudioMixer() {
  // The third value is an index into this same list, so Master must stay first: the other groups
  // point at 0, and GroupGain falls back to the front.
  groups_ = {
      {"Master", "Master", -1, "volume", 0.f},
      {"SFX", "Master/SFX", 0, "sfx", 0.f},
      {"UI", "Master/UI", 0, "ui", 0.f},
      {"Music", "Master/Music", 0, "music", 0.f},
  };
}

bool AudioMixer::SetFloat(std::string_view parameter, float decibels) {
  for (Group& g : groups_) {
    if (g.parameter == parameter) {
      // NaN needs its own case, as its comparisons are all false and clamp would pass it through.
      g.decibels =
          std::isnan(decibels) ? kSilentDecibels : std::clamp(decibels, kSilentDecibels, kLoudestDecibels);
      return true;
    }
  }
  return false;
}

std::optional<float> AudioMixer::GetFloat(std::string_view parameter) const {
  for (const Group& g : groups_) {
    if (g.parameter == parameter) return g.decibels;
  }
  return std::nullopt;
}

std::vector<std::string> AudioMixer::FindMatchingGroups(std::string_view subPath) const {
  std::vector<std::string> out;
  for (const Group& g : groups_) {
    // An empty string is found in every path, so it is excluded to match nothing.
    if (!subPath.empty() && g.path.find(subPath) != std::string::npos) out.push_back(g.path);
  }
  return out;
}

const AudioMixer::Group* AudioMixer::FindGroup(std::string_view nameOrPath) const {
  for (const Group& g : groups_) {
    if (g.name == nameOrPath || g.path == nameOrPath) return &g;
  }
  return nullptr;
}

float AudioMixer::GroupGain(std::string_view group) const {
  const Group* g = FindGroup(group);
  if (!g) g = &groups_.front();
  float gain = 1.f;
  // Climbs until the parent is −1: SFX and Master both at −20 dB give 0.1 × 0.1 = 0.01.
  for (;;) {
    gain *= DecibelsToGain(g->decibels);
    if (g->parent < 0) break;
    g = &groups_[static_cast<std::size_t>(g->parent)];
  }
  return gain;
}

// ---------------------------------------------------------------- ClipLibrary

void ClipLibrary::Add(std::shared_ptr<const AudioClip> clip) {
  if (clip) clips_[clip->name] = std::move(clip);
}

std::shared_ptr<const AudioClip> ClipLibrary::Find(std::string_view name) const {
  // The map's std::less<> comparator lets this search by string_view without building a string.
  const auto it = clips_.find(name);
  return it == clips_.end() ? nullptr : it->second;
}

std::vector<std::string> ClipLibrary::names() const {
  std::vector<std::string> out;
  for (const auto& [name, clip] : clips_) out.push_back(name);
  return out;
}

}  // namespace freshstand
