#pragma once
// Plays the world's audio sources on the sound device. The model
// (AudioSource, AudioMixer) decides what plays; once a frame Update hands the
// playing sources to the device thread, which mixes them with their volume,
// pitch and mixer-group gain. A restarted source (a new play id) starts a new
// voice; a stopped one fades out in a few milliseconds, so nothing clicks.
//
// Without a device (no sound card, SDL_AUDIODRIVER=dummy, SDL failing) the
// output stays closed and Update does nothing: the game runs silently.
//
//   AudioOutput audio;           // once, after SDL_Init
//   ...each frame, after World::Frame:
//   audio.Update(world);

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/audio_clip.hpp"

namespace freshstand {
class World;
}

namespace freshstand::render {

class AudioOutput {
 public:
  AudioOutput();
  ~AudioOutput();
  AudioOutput(const AudioOutput&) = delete;
  AudioOutput& operator=(const AudioOutput&) = delete;

  bool open() const { return device_ != 0; }
  void Update(World& world);

 private:
  // What the main thread asks for: one entry per playing source.
  struct Request {
    std::uint64_t playId;
    std::shared_ptr<const AudioClip> clip;
    double startSeconds;
    float gain;
    float pitch;
    bool loop;
  };
  // What the device thread plays.
  struct Voice {
    std::uint64_t playId;
    std::shared_ptr<const AudioClip> clip;
    double position;  // in clip samples
    float gain;
    float targetGain;
    double step;  // clip samples per device frame
    bool loop;
    bool stopping;
  };
  static void Callback(void* self, Uint8* stream, int bytes);
  void Mix(float* out, int frames);
  void Reconcile();

  SDL_AudioDeviceID device_ = 0;
  int rate_ = 0;
  int channels_ = 0;
  bool subsystemStarted_ = false;
  std::vector<Request> requests_;        // guarded by the device lock
  bool requestsChanged_ = false;         // guarded by the device lock
  std::vector<Voice> voices_;            // device thread only
  std::vector<std::uint64_t> finished_;  // device thread only: plays that reached their end
};

}  // namespace freshstand::render
