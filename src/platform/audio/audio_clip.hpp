#pragma once
// Sound data: mono sample clips by name. The game's clips are synthesised in
// code at start-up (clip_synth.hpp), so no sound files ship with the game.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace freshstand {

struct AudioClip {
  std::string name;
  int sampleRate = 44100;
  std::vector<float> samples;  // mono, -1..1

  double length() const { return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0.0; }
};

class ClipLibrary {
 public:
  // Replaces a clip of the same name.
  void Add(std::shared_ptr<const AudioClip> clip);
  // nullptr when there is none of that name.
  std::shared_ptr<const AudioClip> Find(std::string_view name) const;
  std::vector<std::string> names() const;
  std::size_t size() const { return clips_.size(); }

 private:
  std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips_;
};

}  // namespace freshstand
