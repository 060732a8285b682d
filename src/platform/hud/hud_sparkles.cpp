#include "platform/hud/hud_sparkles.hpp"

#include <cmath>
#include <numbers>

#include "platform/hud/hud_widgets.hpp"
#include "platform/world/entity.hpp"
#include "platform/world/world.hpp"

namespace freshstand {

namespace {
// Stars leave at between these shares of `speed`, so the burst is not a ring.
constexpr float kSlowestShare = 0.45f;
// The last part of a star's life fades it out.
constexpr float kFadeFrom = 0.55f;
}  // namespace

void HudSparkles::MakeStars() {
  for (Star& star : stars_) {
    if (HudImage* image = star.image.get()) world().Destroy(image->entity());
  }
  stars_.clear();
  for (int i = 0; i < count; ++i) {
    Entity& e = world().CreateEntity("Star" + std::to_string(i), &entity());
    HudImage& image = e.AddComponent<HudImage>();
    image.sprite = sprite;
    image.sizeDelta = {size, size};
    e.SetActive(false);
    stars_.push_back({&image});
  }
}

void HudSparkles::Play() {
  if (static_cast<int>(stars_.size()) != count || (!stars_.empty() && !stars_.front().image)) MakeStars();
  Random& random = world().random();
  const int n = static_cast<int>(stars_.size());
  for (int i = 0; i < n; ++i) {
    // Evenly round the circle with a little jitter, at varied speeds.
    const float angle = (static_cast<float>(i) + random.Range(-0.35f, 0.35f)) / static_cast<float>(n) * 2.f *
                        std::numbers::pi_v<float>;
    const float pace = speed * random.Range(kSlowestShare, 1.f);
    stars_[static_cast<std::size_t>(i)].velocity = {std::cos(angle) * pace, std::sin(angle) * pace};
    if (HudImage* image = stars_[static_cast<std::size_t>(i)].image.get()) image->entity().SetActive(true);
  }
  elapsed_ = 0;
  playing_ = true;
  ++playCount_;
  Apply();
}

void HudSparkles::Update() {
  if (!playing_) return;
  elapsed_ += world().time().unscaledDeltaTime;
  if (elapsed_ >= duration) {
    Hide();
    return;
  }
  Apply();
}

void HudSparkles::OnDisable() { Hide(); }

void HudSparkles::Hide() {
  playing_ = false;
  for (Star& star : stars_) {
    if (HudImage* image = star.image.get()) image->entity().SetActive(false);
  }
}

void HudSparkles::Apply() {
  const auto t = static_cast<float>(elapsed_);
  const float life = duration > 0 ? t / static_cast<float>(duration) : 1.f;
  const float fade = life < kFadeFrom ? 1.f : std::max(0.f, (1.f - life) / (1.f - kFadeFrom));
  for (const Star& star : stars_) {
    HudImage* image = star.image.get();
    if (!image) continue;
    // y grows downwards on screen, so gravity adds to it.
    image->animationOffset = star.velocity * t + glm::vec2(0.f, 0.5f * gravity * t * t);
    image->animationScale = glm::vec2(1.f - 0.6f * life);
    image->colour = {colour.x, colour.y, colour.z, colour.w * fade};
  }
}

}  // namespace freshstand
