#pragma once
// The mixer: groups "Master", "Master/SFX", "Master/UI" and "Master/Music",
// and the exposed volume parameters "volume" (master), "sfx", "ui" and
// "music" in decibels. A source routed to a group is heard at its own volume
// times the group's gain times the master's.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace freshstand {

// The game's settings curve: a 0..1 volume becomes value × 80 − 80 dB (1 is
// 0 dB, 0 is −80 dB, silence). The value −1 means "leave the parameter as it
// is" and gives nullopt.
std::optional<float> MixerDecibels(float value);

// Linear gain of a level in decibels; −80 dB and below is silence.
float DecibelsToGain(float decibels);

class AudioMixer {
 public:
  static constexpr float kSilentDecibels = -80.f;
  static constexpr float kLoudestDecibels = 20.f;  // headroom above unity, as mixers allow

  AudioMixer();

  // Sets an exposed parameter, kept within −80..20 dB. False for an unknown name.
  bool SetFloat(std::string_view parameter, float decibels);
  // nullopt for an unknown name.
  std::optional<float> GetFloat(std::string_view parameter) const;

  // Paths of the groups whose path contains `subPath` ("SFX" finds "Master/SFX").
  std::vector<std::string> FindMatchingGroups(std::string_view subPath) const;
  // Gain of a group times its parents' ("" and unknown names are the master).
  float GroupGain(std::string_view group) const;

 private:
  struct Group {
    std::string name;
    std::string path;
    int parent;  // index, -1 for the master
    std::string parameter;
    float decibels;
  };
  const Group* FindGroup(std::string_view nameOrPath) const;
  std::vector<Group> groups_;
};

}  // namespace freshstand
