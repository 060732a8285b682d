#include "platform/services/haptics.hpp"

namespace freshstand {

namespace {

struct PulseShape {
  int milliseconds;
  float strength;
};

// Lengths and strengths tuned for a gamepad's rumble motors: a selection is a
// barely-there tick (it fires for every item handed over), a success is a
// clear bump, impacts grow from soft to rigid.
PulseShape ShapeOf(HapticKind kind) {
  switch (kind) {
    case HapticKind::Selection: return {20, 0.25f};
    case HapticKind::Success: return {80, 0.6f};
    case HapticKind::Warning: return {120, 0.7f};
    case HapticKind::Failure: return {160, 0.85f};
    case HapticKind::LightImpact: return {25, 0.35f};
    case HapticKind::MediumImpact: return {35, 0.55f};
    case HapticKind::HeavyImpact: return {45, 0.8f};
    case HapticKind::RigidImpact: return {15, 0.9f};
    case HapticKind::SoftImpact: return {40, 0.3f};
    case HapticKind::Vibrate: return {0, 1.f};
    case HapticKind::Nope: return {180, 0.7f};  // three knocks of 40 ms with gaps
  }
  return {0, 0.f};
}

}  // namespace

std::string_view HapticKindName(HapticKind kind) {
  switch (kind) {
    case HapticKind::Selection: return "Selection";
    case HapticKind::Success: return "Success";
    case HapticKind::Warning: return "Warning";
    case HapticKind::Failure: return "Failure";
    case HapticKind::LightImpact: return "LightImpact";
    case HapticKind::MediumImpact: return "MediumImpact";
    case HapticKind::HeavyImpact: return "HeavyImpact";
    case HapticKind::RigidImpact: return "RigidImpact";
    case HapticKind::SoftImpact: return "SoftImpact";
    case HapticKind::Vibrate: return "Vibrate";
    case HapticKind::Nope: return "Nope";
  }
  return "Selection";
}

HapticPulse StandardPulse(HapticKind kind, int milliseconds) {
  const PulseShape shape = ShapeOf(kind);
  HapticPulse pulse;
  pulse.kind = kind;
  pulse.milliseconds = kind == HapticKind::Vibrate ? milliseconds : shape.milliseconds;
  pulse.strength = shape.strength;
  return pulse;
}

void Haptics::Play(const HapticPulse& pulse) {
  if (!supported_) {
    ++dropped_;
    return;
  }
  ++counts_[static_cast<std::size_t>(pulse.kind)];
  ++total_;
  last_ = pulse;
  if (output_) output_->Play(pulse);
}

void Haptics::Cancel() {
  ++cancels_;
  if (output_) output_->Stop();
}

void Haptics::ResetCounts() {
  counts_.fill(0);
  total_ = dropped_ = cancels_ = 0;
  last_ = HapticPulse{};
}

}  // namespace freshstand
