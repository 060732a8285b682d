#include "platform/audio/clip_synth.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <string>

namespace freshstand {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
// Effects are normalised to this peak, the music lower so effects sit on top of it.
constexpr float kEffectPeak = 0.8f;
constexpr float kMusicPeak = 0.5f;

double MidiToHertz(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

enum class Wave { Sine, Triangle, SoftSquare, SoftSaw };

// Band-limited enough for these pitches: a few harmonics, no harsh aliasing.
double Oscillate(Wave wave, double phase) {
  const double x = kTwoPi * phase;
  switch (wave) {
    case Wave::Sine: return std::sin(x);
    case Wave::Triangle: {
      const double f = phase - std::floor(phase);
      return 4.0 * std::abs(f - 0.5) - 1.0;
    }
    case Wave::SoftSquare: {
      // sin x + sin 3x / 3 + sin 5x / 5, from one sine by the multiple-angle identities.
      const double s = std::sin(x), s2 = s * s;
      const double s3 = s * (3.0 - 4.0 * s2);
      const double s5 = s * (5.0 - 20.0 * s2 + 16.0 * s2 * s2);
      return (s + s3 / 3 + s5 / 5) / 1.15;
    }
    case Wave::SoftSaw: {
      double sum = 0;
      for (int k = 1; k <= 6; ++k) sum += std::sin(k * x) / k;
      return sum * 0.55;
    }
  }
  return 0;
}

struct Note {
  double start = 0;       // seconds
  double duration = 0.1;  // seconds held before the release
  double hertz = 440;
  double endHertz = 0;  // a glide over the duration when set
  float amplitude = 1;
  Wave wave = Wave::Sine;
  double attack = 0.004;
  double decay = 0;  // time constant of an exponential fall while held; 0 holds steady
  double release = 0.03;
  double vibratoDepth = 0;  // fraction of the pitch
  double vibratoRate = 5.5;
};

// A buffer being written; with wrap, sound past the end continues at the
// start, so a loop has no seam.
class Track {
 public:
  Track(double seconds, bool wrap)
      : samples_(static_cast<std::size_t>(std::ceil(seconds * kSynthSampleRate)), 0.f), wrap_(wrap) {}

  void Add(std::int64_t index, double value) {
    const auto n = static_cast<std::int64_t>(samples_.size());
    if (n == 0 || index < 0) return;
    if (wrap_) index %= n;
    if (index < n) samples_[static_cast<std::size_t>(index)] += static_cast<float>(value);
  }

  void Play(const Note& note) {
    const double sr = kSynthSampleRate;
    const auto first = static_cast<std::int64_t>(std::lround(note.start * sr));
    const auto held = static_cast<std::int64_t>(note.duration * sr);
    const auto count = static_cast<std::int64_t>((note.duration + note.release) * sr);
    // Per-sample factors instead of pow and exp on every sample: the glide
    // multiplies the pitch, the decay the level.
    const double glideStep =
        note.endHertz > 0 ? std::pow(note.endHertz / note.hertz, 1.0 / std::max<double>(held, 1)) : 1.0;
    const double decayStep = note.decay > 0 ? std::exp(-1.0 / (note.decay * sr)) : 1.0;
    const double attack = note.attack * sr;
    const double release = std::max(note.release * sr, 1.0);
    double hertz = note.hertz;
    double decay = 1.0;
    double phase = 0;
    for (std::int64_t i = 0; i < count; ++i) {
      double env = attack > 0 ? std::min(1.0, static_cast<double>(i) / attack) : 1.0;
      env *= decay;
      if (i > held) env *= std::max(0.0, 1.0 - static_cast<double>(i - held) / release);
      double f = hertz;
      if (note.vibratoDepth > 0) {
        f *= 1.0 + note.vibratoDepth * std::sin(kTwoPi * note.vibratoRate * static_cast<double>(i) / sr);
      }
      phase += f / sr;
      phase -= std::floor(phase);  // keeps the phase small, so precision never drifts
      Add(first + i, note.amplitude * env * Oscillate(note.wave, phase));
      decay *= decayStep;
      if (i < held) hertz *= glideStep;
    }
  }

  // Noise through a one-pole filter whose cutoff glides; highpass keeps the hiss above it.
  void Noise(double start, double duration, float amplitude, double decay, double fromHertz, double toHertz,
             bool highpass, std::uint32_t seed) {
    const double sr = kSynthSampleRate;
    const auto first = static_cast<std::int64_t>(std::lround(start * sr));
    const auto count = static_cast<std::int64_t>(duration * sr);
    std::uint32_t state = seed;
    double low = 0;
    for (std::int64_t i = 0; i < count; ++i) {
      const double t = static_cast<double>(i) / sr;
      state = state * 1664525u + 1013904223u;  // a plain LCG: repeatable, and plenty for hiss
      const double white = static_cast<double>(state >> 8) / static_cast<double>(1u << 24) * 2.0 - 1.0;
      const double cutoff = fromHertz * std::pow(toHertz / fromHertz, t / duration);
      const double k = 1.0 - std::exp(-kTwoPi * cutoff / sr);
      low += k * (white - low);
      const double env = std::min(1.0, t / 0.002) * std::exp(-t / decay);
      Add(first + i, amplitude * env * (highpass ? white - low : low));
    }
  }

  // A struck bell: the tone and a quieter octave that fades sooner.
  void Bell(double start, double hertz, float amplitude, double decay, double duration) {
    Play({start, duration, hertz, 0, amplitude, Wave::Sine, 0.002, decay, 0.05});
    Play({start, duration, hertz * 2, 0, amplitude * 0.35f, Wave::Sine, 0.002, decay * 0.5, 0.05});
    Play({start, duration, hertz * 3, 0, amplitude * 0.1f, Wave::Sine, 0.002, decay * 0.3, 0.05});
  }

  // One-pole lowpass over the whole track: takes the edge off buzzy tones.
  void Soften(double hertz) {
    const double k = 1.0 - std::exp(-kTwoPi * hertz / kSynthSampleRate);
    double low = 0;
    for (float& s : samples_) {
      low += k * (s - low);
      s = static_cast<float>(low);
    }
  }

  std::shared_ptr<AudioClip> Finish(std::string name, float peak) {
    float loudest = 0;
    for (float s : samples_) loudest = std::max(loudest, std::abs(s));
    if (loudest > 0) {
      for (float& s : samples_) s *= peak / loudest;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->sampleRate = kSynthSampleRate;
    clip->samples = std::move(samples_);
    return clip;
  }

 private:
  std::vector<float> samples_;
  bool wrap_;
};

// ---------------------------------------------------------------- effects

std::shared_ptr<AudioClip> Pick() {
  Track t(0.16, false);
  t.Play({0, 0.10, MidiToHertz(74), MidiToHertz(86), 1.f, Wave::Sine, 0.004, 0.06, 0.03});
  t.Play({0, 0.08, MidiToHertz(86), MidiToHertz(98), 0.25f, Wave::Sine, 0.004, 0.03, 0.02});
  return t.Finish("Pick", kEffectPeak);
}

std::shared_ptr<AudioClip> CashCollect() {
  // The classic coin: a short B5, then a ringing E6.
  Track t(0.5, false);
  t.Play({0, 0.075, MidiToHertz(83), 0, 0.6f, Wave::SoftSquare, 0.002, 0, 0.01});
  t.Play({0.075, 0.32, MidiToHertz(88), 0, 0.6f, Wave::SoftSquare, 0.002, 0.16, 0.05});
  t.Play({0.075, 0.25, MidiToHertz(100), 0, 0.18f, Wave::Sine, 0.002, 0.08, 0.05});
  return t.Finish("CashCollect", kEffectPeak);
}

std::shared_ptr<AudioClip> CashInvest() {
  // A light "tink", repeated at every payment tick, so it stays small.
  Track t(0.09, false);
  t.Play({0, 0.05, MidiToHertz(91), 0, 1.f, Wave::Sine, 0.002, 0.025, 0.02});
  t.Play({0, 0.04, MidiToHertz(98), 0, 0.4f, Wave::Sine, 0.002, 0.015, 0.02});
  return t.Finish("CashInvest", kEffectPeak * 0.8f);
}

std::shared_ptr<AudioClip> UnlockItem(const char* name) {
  // A rising C major arpeggio of bells with a sparkle on top.
  Track t(0.9, false);
  const std::array<int, 4> notes{72, 76, 79, 84};
  for (std::size_t i = 0; i < notes.size(); ++i) {
    const bool last = i + 1 == notes.size();
    t.Bell(0.07 * static_cast<double>(i), MidiToHertz(notes[i]), 0.5f, last ? 0.3 : 0.18, last ? 0.55 : 0.3);
  }
  t.Bell(0.3, MidiToHertz(96), 0.18f, 0.1, 0.25);
  return t.Finish(name, kEffectPeak);
}

std::shared_ptr<AudioClip> UnlockFanfare() {
  // A strummed G major chord over a bass note, then two high sparkles.
  Track t(1.0, false);
  const std::array<int, 4> chord{67, 71, 74, 79};
  for (std::size_t i = 0; i < chord.size(); ++i) {
    t.Play({0.03 * static_cast<double>(i), 0.6, MidiToHertz(chord[i]), 0, 0.3f, Wave::SoftSquare, 0.005, 0.35,
            0.1});
  }
  t.Play({0, 0.6, MidiToHertz(55), 0, 0.35f, Wave::Triangle, 0.005, 0.4, 0.1});
  t.Bell(0.16, MidiToHertz(86), 0.22f, 0.12, 0.3);
  t.Bell(0.24, MidiToHertz(91), 0.22f, 0.15, 0.35);
  return t.Finish("Unlock Item", kEffectPeak);
}

std::shared_ptr<AudioClip> Trash() {
  // A soft thump and a rustle that darkens as it falls in.
  Track t(0.4, false);
  t.Play({0, 0.18, 140, 55, 0.9f, Wave::Sine, 0.003, 0.08, 0.05});
  t.Noise(0, 0.35, 0.6f, 0.12, 3000, 300, false, 7u);
  return t.Finish("Trash", kEffectPeak);
}

std::shared_ptr<AudioClip> ButtonClick() {
  Track t(0.07, false);
  t.Play({0, 0.03, 1400, 1000, 0.9f, Wave::Sine, 0.001, 0.012, 0.01});
  t.Noise(0, 0.006, 0.3f, 0.002, 4000, 4000, true, 11u);
  return t.Finish("ButtonClick", kEffectPeak * 0.8f);
}

std::shared_ptr<AudioClip> TrafficSound() {
  // A friendly two-tone car horn: beep-beep.
  Track t(0.65, false);
  for (double start : {0.0, 0.32}) {
    t.Play({start, 0.22, MidiToHertz(66), 0, 0.35f, Wave::SoftSquare, 0.01, 0, 0.03});
    t.Play({start, 0.22, MidiToHertz(70), 0, 0.35f, Wave::SoftSquare, 0.01, 0, 0.03});
  }
  t.Soften(2500);
  return t.Finish("TrafficSound", kEffectPeak);
}

std::shared_ptr<AudioClip> DroneHorn() {
  // Rotor buzz under a bright toot-toot.
  Track t(1.05, false);
  t.Play({0, 0.9, 150, 0, 0.25f, Wave::SoftSaw, 0.15, 0, 0.15, 0.03, 9.0});
  t.Play({0.15, 0.15, MidiToHertz(76), 0, 0.45f, Wave::SoftSquare, 0.008, 0, 0.04});
  t.Play({0.4, 0.25, MidiToHertz(81), 0, 0.45f, Wave::SoftSquare, 0.008, 0, 0.06});
  t.Soften(3000);
  return t.Finish("DroneHorn", kEffectPeak);
}

std::shared_ptr<AudioClip> MachineHum() {
  // A soft motor drone with a slow wobble; one second that loops seamlessly.
  Track t(1.0, true);
  t.Play({0, 1.0, 110, 0, 0.18f, Wave::SoftSaw, 0.0, 0, 0.0, 0.02, 4.0});
  t.Play({0, 1.0, 220, 0, 0.08f, Wave::Triangle, 0.0, 0, 0.0});
  t.Soften(1200);
  return t.Finish("MachineHum", kEffectPeak * 0.5f);
}

// ---------------------------------------------------------------- music

// Eight bars at a relaxed, bouncy tempo: I-V-vi-IV, then I-V-IV-V back to the top.
constexpr double kTempo = 112;  // beats per minute
constexpr int kBars = 8;
constexpr int kHold = 0;   // melody: keep the previous note sounding
constexpr int kRest = -1;  // melody: silence

std::shared_ptr<AudioClip> Background() {
  const double beat = 60.0 / kTempo;
  const double eighth = beat / 2;
  const double bar = beat * 4;
  Track t(bar * kBars, true);

  // Melody, eight eighths a bar, MIDI notes.
  const std::array<std::array<int, 8>, kBars> melody{{
      {76, 79, 81, 79, 76, kHold, 72, 74},
      {74, kHold, 71, 74, 79, kHold, 77, 76},
      {76, kHold, 72, 76, 81, kHold, 79, 76},
      {77, 76, 74, 72, 74, kHold, kHold, kRest},
      {76, 79, 81, 79, 84, kHold, 81, 79},
      {83, kHold, 79, 83, 86, kHold, 83, 81},
      {81, kHold, 77, 81, 84, kHold, 81, 77},
      {79, kHold, 74, 76, 77, 79, 83, kHold},
  }};
  for (int b = 0; b < kBars; ++b) {
    for (int e = 0; e < 8; ++e) {
      const int note = melody[b][e];
      if (note <= 0) continue;
      int length = 1;
      while (e + length < 8 && melody[b][e + length] == kHold) ++length;
      const double start = b * bar + e * eighth;
      t.Play({start, length * eighth * 0.9, MidiToHertz(note), 0, 0.16f, Wave::SoftSquare, 0.01, 0.5, 0.06,
              0.004, 5.5});
    }
  }

  // Chords (a soft pad) and bass (root, octave, fifth, octave on the beats).
  const std::array<std::array<int, 3>, kBars> chords{{
      {60, 64, 67},
      {59, 62, 67},
      {57, 60, 64},
      {57, 60, 65},
      {60, 64, 67},
      {59, 62, 67},
      {57, 60, 65},
      {59, 62, 67},
  }};
  const std::array<int, kBars> roots{48, 43, 45, 41, 48, 43, 41, 43};
  for (int b = 0; b < kBars; ++b) {
    for (int note : chords[b]) {
      t.Play({b * bar, bar * 0.92, MidiToHertz(note), 0, 0.05f, Wave::Triangle, 0.12, 0, 0.2});
    }
    const std::array<int, 4> bass{roots[b], roots[b] + 12, roots[b] + 7, roots[b] + 12};
    for (int q = 0; q < 4; ++q) {
      t.Play(
          {b * bar + q * beat, beat * 0.55, MidiToHertz(bass[q]), 0, 0.3f, Wave::Triangle, 0.005, 0.3, 0.05});
    }
  }

  // Drums: kick on one and three, a light snare on two and four, hats on the off-beats.
  for (int b = 0; b < kBars; ++b) {
    for (int q = 0; q < 4; ++q) {
      const double at = b * bar + q * beat;
      if (q % 2 == 0) {
        t.Play({at, 0.12, 110, 45, 0.5f, Wave::Sine, 0.002, 0.07, 0.03});
      } else {
        t.Noise(at, 0.15, 0.16f, 0.05, 1500, 1500, true, 100u + static_cast<std::uint32_t>(b * 4 + q));
        t.Play({at, 0.05, 220, 180, 0.1f, Wave::Sine, 0.002, 0.03, 0.02});
      }
      t.Noise(at + eighth, 0.04, 0.07f, 0.015, 6000, 6000, true,
              300u + static_cast<std::uint32_t>(b * 4 + q));
    }
  }
  return t.Finish("BG", kMusicPeak);
}

}  // namespace

std::shared_ptr<AudioClip> SynthesiseClip(std::string_view name) {
  if (name == "Pick") return Pick();
  if (name == "CashCollect") return CashCollect();
  if (name == "CashInvest") return CashInvest();
  if (name == "UnlockItem") return UnlockItem("UnlockItem");
  if (name == "Unlock Item") return UnlockFanfare();
  if (name == "Trash") return Trash();
  if (name == "ButtonClick") return ButtonClick();
  if (name == "TrafficSound") return TrafficSound();
  if (name == "DroneHorn") return DroneHorn();
  if (name == "MachineHum") return MachineHum();
  if (name == "BG") return Background();
  return nullptr;
}

const ClipLibrary& BuiltInClips() {
  static const ClipLibrary library = [] {
    ClipLibrary lib;
    for (const char* name : {"Pick", "CashCollect", "CashInvest", "UnlockItem", "Unlock Item", "Trash",
                             "ButtonClick", "TrafficSound", "DroneHorn", "MachineHum", "BG"}) {
      lib.Add(SynthesiseClip(name));
    }
    return lib;
  }();
  return library;
}

}  // namespace freshstand
