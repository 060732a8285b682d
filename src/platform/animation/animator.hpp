#pragma once
// The parameters a renderer turns into poses: a character's "Run", "Carry" and
// "Sit" flags, its "MoveSpeed", its "IdleType", one-shot triggers, and the
// one-shot states it was asked to play ("CloseBox", "Unroll", "Roll").
// Characters given the same non-zero "CyclePhase" move their limbs in step.
//
// Game code only writes here; nothing in the simulation reads poses back.
// Names are exact strings. A name holds one value, whichever setter wrote it,
// and every getter reads it: true is 1, any non-zero number is true, a float
// read as an integer is truncated. A trigger is the same value, set to 1 until
// consumed or reset, so pose code that reads "Carry" as a float sees a bool
// the game set. Anything never set reads as false or 0.
// Values live in a flat list: a character has a handful of them, so a linear
// look-up beats hashing, and setting a known one never allocates.

#include <string>
#include <string_view>
#include <vector>

#include "platform/world/component.hpp"

namespace freshstand {

class Animator final : public Component {
 public:
  // Playback speed of every clip: 1 is as authored, 0 holds the pose.
  float speed = 1.f;

  std::string_view TypeName() const override { return "Animator"; }

  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name) const;

  // A trigger stays set until the pose code consumes it or game code resets it.
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  bool IsTriggerSet(std::string_view name) const;
  // Whether it was set; clears it, so each SetTrigger is seen once.
  bool ConsumeTrigger(std::string_view name);

  // Starts a state (a one-shot clip) from its beginning.
  void Play(std::string_view state);
  // The last state played; empty before any.
  const std::string& currentState() const { return currentState_; }
  // How many times the state has been played: the pose code restarts a clip
  // whenever this grows, even when the state was already current.
  int PlayCount(std::string_view state) const;

 private:
  struct Parameter {
    std::string name;
    float number = 0.f;
    int integer = 0;  // kept apart so that integers stay exact
  };
  struct StatePlays {
    std::string name;
    int count;
  };

  const Parameter* Find(std::string_view name) const;
  Parameter& FindOrAdd(std::string_view name);

  std::vector<Parameter> parameters_;
  std::vector<StatePlays> plays_;
  std::string currentState_;
};

}  // namespace freshstand
