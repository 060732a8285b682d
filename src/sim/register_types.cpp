// Every type the game's maps can configure, registered once at start-up.
#include "core/register_core_runtime_types.hpp"
#include "core/register_core_types.hpp"
#include "core/sound/sound_types.hpp"
#include "customers/register_cash_types.hpp"
#include "customers/register_customer_types.hpp"
#include "platform/animation/animator.hpp"
#include "platform/audio/audio_map_types.hpp"
#include "platform/hud/hud_map_types.hpp"
#include "platform/maps/type_registry.hpp"
#include "platform/navigation/navigation_types.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/visual/visual_types.hpp"
#include "player/register_player_types.hpp"
#include "services/services_types.hpp"
#include "sim/game_session.hpp"
#include "sim/kit_demo.hpp"
#include "sim/sandbox.hpp"
#include "staff/register_staff_types.hpp"
#include "stations/register_fruit_types.hpp"
#include "stations/register_station_types.hpp"
#include "ui/kit/register_kit_ui_types.hpp"
#include "ui/register_ui_types.hpp"
#include "unlocks/kit/register_kit_unlock_types.hpp"
#include "unlocks/register_unlock_types.hpp"

namespace freshstand {
namespace {

// Covers the platform components that are registered straight from here, without a register
// function of their own. The quoted names are the ones a map uses, so renaming a member in C++ is
// harmless while changing its string breaks the maps that set it.
void RegisterPhysicsTypes(TypeRegistry& r) {
  // Registered ahead of Collider, whose shape field has this type. A new shape kind needs its own
  // pair here before a map can name it.
  r.Enum<ShapeKind>("ShapeKind", {{"Circle", ShapeKind::Circle}, {"Box", ShapeKind::Box}});
  r.Component<Collider>("Collider")
      .Field("shape", &Collider::shape)
      .Field("radius", &Collider::radius)
      .Field("size", &Collider::size)
      .Field("center", &Collider::center)
      .Field("isTrigger", &Collider::isTrigger);
  // A map need not give every moving entity a body: Patrol, for one, adds a Rigidbody in its Start
  // when it finds none.
  r.Component<Rigidbody>("Rigidbody")
      .Field("velocity", &Rigidbody::velocity)
      .Field("isKinematic", &Rigidbody::isKinematic);
  // Speed is the one value a map sets here. Parameters such as the worker's Run and Carry are
  // written by code during play.
  r.Component<Animator>("Animator").Field("speed", &Animator::speed);
}

}  // namespace

// A register function has to be called from this list for its types to reach the registry;
// declaring it in a header is not enough.
void RegisterGameTypes(TypeRegistry& registry) {
  RegisterPhysicsTypes(registry);
  RegisterVisualTypes(registry);
  RegisterNavigationTypes(registry);
  RegisterHudTypes(registry);
  RegisterAudioTypes(registry);
  RegisterCoreTypes(registry);
  RegisterCoreRuntimeTypes(registry);
  RegisterPlayerTypes(registry);
  RegisterUiTypes(registry);
  RegisterCustomerTypes(registry);
  RegisterStationTypes(registry);
  RegisterSoundTypes(registry);
  RegisterCashTypes(registry);
  RegisterUnlockTypes(registry);
  RegisterKitUiTypes(registry);
  RegisterKitUnlockTypes(registry);
  RegisterServicesTypes(registry);
  RegisterFruitStationTypes(registry);
  RegisterStaffTypes(registry);
  // The sandbox and demo types share the registry with the game's own, so the same set-up serves
  // maps/sandbox.json.
  RegisterSandboxTypes(registry);
  RegisterKitDemoTypes(registry);
}

}  // namespace freshstand
