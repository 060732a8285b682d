#pragma once
// A burst of stars over a HUD element: the "you bought it" flourish of the
// upgrade and staff panels' buttons. Play() throws `count` star images out of
// the element's centre; they fly outwards, fall a little, shrink and
// fade, then hide. The stars are child entities with a HudImage, made on the
// first Play and reused, so the HUD draws them like any element (after the
// element's other children). It runs on real time: panels stay lively while
// the game is slowed.

#include <string>
#include <string_view>
#include <vector>

#include "platform/hud/hud_types.hpp"
#include "platform/world/component.hpp"
#include "platform/world/handle.hpp"

namespace freshstand {

class HudImage;

class HudSparkles : public Component {
 public:
  std::string_view TypeName() const override { return "HudSparkles"; }

  int count = 14;
  double duration = 0.8;  // seconds each star lives
  float speed = 520.f;    // reference pixels per second at the start
  float gravity = 900.f;  // reference pixels per second squared, downwards
  float size = 46.f;      // reference pixels at the start
  std::string sprite = "Star";
  Colour colour = Rgb(0xFFFFFF);

  void Play();
  bool isPlaying() const { return playing_; }
  int playCount() const { return playCount_; }

  void Update() override;
  void OnDisable() override;

 private:
  struct Star {
    Handle<HudImage> image;
    glm::vec2 velocity{0.f};
  };
  void MakeStars();
  void Apply();
  void Hide();

  std::vector<Star> stars_;
  double elapsed_ = 0;
  bool playing_ = false;
  int playCount_ = 0;
};

}  // namespace freshstand
