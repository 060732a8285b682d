// Temporary: links the interface until the engine lands.
#include "platform/tween/tween_engine.hpp"

namespace freshstand {
struct TweenEngine::Record {};
TweenEngine::TweenEngine(World& world) : world_(world) {}
TweenEngine::~TweenEngine() = default;
Tween TweenEngine::Jump(Entity&, glm::vec3, float, int, double, Space) { return {}; }
Tween TweenEngine::Move(Entity&, glm::vec3, double, Space) { return {}; }
Tween TweenEngine::MoveAxis(Entity&, Axis, float, double) { return {}; }
Tween TweenEngine::Rotate(Entity&, glm::quat, double, Space) { return {}; }
Tween TweenEngine::RotateEuler(Entity&, glm::vec3, double, Space) { return {}; }
Tween TweenEngine::LookAt(Entity&, glm::vec3, double) { return {}; }
Tween TweenEngine::Scale(Entity&, glm::vec3, double) { return {}; }
Tween TweenEngine::ScaleAxis(Entity&, Axis, float, double) { return {}; }
Tween TweenEngine::ShakePosition(Entity&, double, float, int, float, bool, bool) { return {}; }
Tween TweenEngine::Value(float, float, double, std::function<void(float)>, Handle<Object>) { return {}; }
Tween TweenEngine::Value(glm::vec3, glm::vec3, double, std::function<void(glm::vec3)>, Handle<Object>) { return {}; }
Tween TweenEngine::Text(std::string, double, std::function<void(const std::string&)>, Handle<Object>) { return {}; }
Tween TweenEngine::DelayedCall(double, std::function<void()>, bool, Handle<Object>) { return {}; }
Sequence TweenEngine::CreateSequence() { return Sequence(Tween{}); }
int TweenEngine::KillById(std::string_view, bool) { return 0; }
int TweenEngine::KillTarget(const Entity&, bool) { return 0; }
void TweenEngine::KillAll() {}
bool TweenEngine::IsTweening(const Entity&) const { return false; }
std::size_t TweenEngine::activeCount() const { return 0; }
void TweenEngine::Tick(double, double) { (void)world_; }
Tween& Tween::SetEase(Ease) { return *this; }
Tween& Tween::SetDelay(double) { return *this; }
Tween& Tween::SetLoops(int, LoopType) { return *this; }
Tween& Tween::SetId(std::string) { return *this; }
Tween& Tween::SetUnscaled(bool) { return *this; }
Tween& Tween::OnUpdate(std::function<void()>) { return *this; }
Tween& Tween::OnComplete(std::function<void()>) { return *this; }
bool Tween::IsActive() const { return false; }
void Tween::Kill(bool) {}
double Tween::Duration() const { return 0; }
Sequence& Sequence::Append(Tween) { return *this; }
Sequence& Sequence::Join(Tween) { return *this; }
Sequence& Sequence::AppendInterval(double) { return *this; }
Sequence& Sequence::AppendCallback(std::function<void()>) { return *this; }
}  // namespace freshstand
