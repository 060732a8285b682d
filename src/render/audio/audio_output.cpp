#include "render/audio/audio_output.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/audio/audio_source.hpp"
#include "platform/audio/audio_system.hpp"
#include "platform/log/log.hpp"
#include "platform/world/world.hpp"

namespace freshstand::render {

namespace {
constexpr int kWantedRate = 48000;
constexpr int kWantedChannels = 2;
constexpr int kBufferFrames = 1024;  // ~21 ms at 48 kHz: low latency without underruns
// Gains move towards their target with this time constant, and stopped
// voices fade out over it: short enough to feel instant, long enough not to click.
constexpr double kGainSmoothingSeconds = 0.005;
// Voices the device thread keeps room for without allocating.
constexpr std::size_t kVoiceReserve = 64;

// Gentle saturation instead of hard clipping when many sounds stack up:
// linear-looking below about 0.5, reaching 1 at 1.5.
float SoftClip(float x) {
  x = std::clamp(x, -1.5f, 1.5f);
  return x - x * x * x / 6.75f;
}
}  // namespace

AudioOutput::AudioOutput() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warning(std::string("no sound: ") + SDL_GetError());
    return;
  }
  subsystemStarted_ = true;
  voices_.reserve(kVoiceReserve);
  finished_.reserve(kVoiceReserve);
  SDL_AudioSpec want{};
  want.freq = kWantedRate;
  want.format = AUDIO_F32SYS;
  want.channels = kWantedChannels;
  want.samples = kBufferFrames;
  want.callback = &AudioOutput::Callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                                SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
  if (device_ == 0) {
    Log::Warning(std::string("no sound device: ") + SDL_GetError());
    return;
  }
  rate_ = have.freq;
  channels_ = std::max<int>(have.channels, 1);
  SDL_PauseAudioDevice(device_, 0);
}

AudioOutput::~AudioOutput() {
  if (device_) SDL_CloseAudioDevice(device_);
  if (subsystemStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioOutput::Update(World& world) {
  if (!device_) return;
  std::vector<Request> requests;
  const AudioSystem& audio = AudioSystem::Of(world);
  const AudioMixer& mixer = audio.mixer();
  for (AudioSource* source : world.FindComponents<AudioSource>()) {
    if (!source->isPlaying() || !source->playingClip()) continue;
    requests.push_back(
        {source->playId(), source->playingClip(), source->time(),
         source->effectiveVolume() * mixer.GroupGain(source->outputGroup) * audio.listenerVolume(),
         source->effectivePitch(), source->loop});
  }
  SDL_LockAudioDevice(device_);
  requests_.swap(requests);
  requestsChanged_ = true;
  SDL_UnlockAudioDevice(device_);
  // The old list (and any clip only it held) is released here, off the device thread.
}

void AudioOutput::Callback(void* self, Uint8* stream, int bytes) {
  auto* output = static_cast<AudioOutput*>(self);
  const int frames = bytes / static_cast<int>(sizeof(float)) / output->channels_;
  output->Mix(reinterpret_cast<float*>(stream), frames);
}

// Runs on the device thread with the device lock held.
void AudioOutput::Reconcile() {
  if (!requestsChanged_) return;
  requestsChanged_ = false;
  for (Voice& v : voices_) v.stopping = true;
  // A play the device finished before the model noticed must not start over.
  std::erase_if(finished_, [&](std::uint64_t id) {
    return std::none_of(requests_.begin(), requests_.end(),
                        [id](const Request& r) { return r.playId == id; });
  });
  for (const Request& r : requests_) {
    if (std::find(finished_.begin(), finished_.end(), r.playId) != finished_.end()) continue;
    const double step = r.pitch * r.clip->sampleRate / static_cast<double>(rate_);
    auto it =
        std::find_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.playId == r.playId; });
    if (it != voices_.end()) {
      it->stopping = false;
      it->targetGain = r.gain;
      it->step = step;
      it->loop = r.loop;
    } else {
      voices_.push_back(
          {r.playId, r.clip, r.startSeconds * r.clip->sampleRate, 0.f, r.gain, step, r.loop, false});
    }
  }
}

void AudioOutput::Mix(float* out, int frames) {
  std::fill(out, out + static_cast<std::ptrdiff_t>(frames) * channels_, 0.f);
  Reconcile();
  const float smoothing = static_cast<float>(1.0 - std::exp(-1.0 / (kGainSmoothingSeconds * rate_)));
  for (Voice& v : voices_) {
    const std::vector<float>& samples = v.clip->samples;
    const auto count = static_cast<double>(samples.size());
    for (int f = 0; f < frames && !samples.empty(); ++f) {
      if (v.position >= count) {
        if (!v.loop) {
          v.stopping = true;
          v.gain = 0.f;
          finished_.push_back(v.playId);
          break;
        }
        v.position = std::fmod(v.position, count);
      }
      const auto i = static_cast<std::size_t>(v.position);
      const float frac = static_cast<float>(v.position - static_cast<double>(i));
      const float a = samples[i];
      const float b = i + 1 < samples.size() ? samples[i + 1] : (v.loop ? samples[0] : 0.f);
      const float target = v.stopping ? 0.f : v.targetGain;
      v.gain += (target - v.gain) * smoothing;
      const float value = (a + (b - a) * frac) * v.gain;
      for (int c = 0; c < channels_; ++c) out[f * channels_ + c] += value;
      v.position += v.step;
    }
  }
  // Voices that have faded out (or ended) go; their clips stay alive in the library.
  std::erase_if(voices_, [](const Voice& v) { return v.stopping && v.gain < 1e-4f; });
  for (int k = 0; k < frames * channels_; ++k) out[k] = SoftClip(out[k]);
}

}  // namespace freshstand::render
