// The special visitors' arrivals: the delivery boy created at his spawn point
// with a short camera show, and the couple led over the red carpet to the
// special table with a longer one. Both shows take the camera and the
// joystick away and give them back at their end (3.25 s and 10.25 s).
#include <string>

#include "customers/customer_manager.hpp"
#include "customers/customer_movement.hpp"
#include "customers/delivery_boy.hpp"
#include "customers/special_table.hpp"
#include "customers/table.hpp"
#include "customers/table_manager.hpp"
#include "platform/animation/animator.hpp"
#include "platform/log/log.hpp"
#include "platform/tween/tween_engine.hpp"
#include "platform/visual/camera.hpp"
#include "platform/visual/camera_zoom.hpp"
#include "platform/visual/world_label.hpp"
#include "platform/world/world.hpp"
#include "ui/guidance/arrow_controller.hpp"
#include "ui/guidance/game_flow_manager.hpp"

namespace freshstand {

namespace {

using Helper::AIState;

// Gives nullptr both for an entity that is gone and for one without a CustomerMovement. SetState
// accepts that, so the two can be chained without a test.
CustomerMovement* MovementOf(const Handle<Entity>& who) {
  Entity* e = who.get();
  return e ? e->GetComponent<CustomerMovement>() : nullptr;
}

void SetState(CustomerMovement* member, AIState state) {
  if (!member) return;
  // The state is written first because CheckState runs on the member right after and has to find
  // the new one.
  member->CurrentState = state;
  member->CheckState();
}

// Slides the camera over the floor so that it frames `at`: its x and z minus the offsets.
Tween Frame(Entity& camera, glm::vec3 at, float offsetX, float offsetZ, double seconds) {
  TweenEngine& tweens = camera.world().tweens();
  tweens.MoveAxis(camera, Axis::X, at.x - offsetX, seconds);
  // Only the Z tween is returned, but X runs for the same time, so a caller's OnComplete marks the
  // end of both. A target at x 10 with an offset of 4 puts the camera at x 6; its height stays as
  // it is.
  return tweens.MoveAxis(camera, Axis::Z, at.z - offsetZ, seconds);
}

// Any shared non-zero value: the two members' steps fall together.
constexpr float kCoupleStepPhase = 1.f;

void WalkInStep(Entity* member) {
  if (!member) return;
  if (auto* animator = member->GetComponentInChildren<Animator>())
    animator->SetFloat("CyclePhase", kCoupleStepPhase);
}

// A missing entity yields the origin, so a camera move built on it still has a target and the show
// goes on.
glm::vec3 LocalOf(const Handle<Entity>& e) {
  const Entity* entity = e.get();
  return entity ? entity->transform().localPosition() : glm::vec3(0.f);
}

}  // namespace

void CustomerManager::EndCameraShow() { SetCameraAndJoystcik(true); }

// ---------------------------------------------------------------- the delivery boy

void CustomerManager::SpawnDeliveryBoyVisitor() {
  Entity* spawn = SpawnPointDeliveryBoy.get();
  Entity* boy = DeliveryBoyTemplate ? DeliveryBoyTemplate.Instantiate(world(), nullptr) : nullptr;
  if (!boy) {
    Log::Error("CustomerManager " + entity().Path() +
               ": no DeliveryBoyTemplate to make the delivery boy from");
    return;
  }
  boy->transform().SetPosition(spawn ? spawn->transform().position() : glm::vec3(0.f));
  boy->transform().SetRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
  // Kept before the camera work, so the boy is registered even when there is no camera and the
  // show is skipped.
  initBoy = boy;
  // The close-up frames where he will wait: his spot, else where he appears.
  glm::vec3 shown = boy->transform().localPosition();
  // The starting value is a local position, which is also the world position here because the boy
  // was created without a parent.
  if (Entity* spot = WaitPointDeliveryBoy.get()) {
    shown = spot->transform().position();
    if (auto* rider = boy->GetComponent<DeliveryBoy>()) rider->RideTo(shown);
  }

  Camera* camera = Camera::Main(world());
  if (!camera) return;
  Entity& view = camera->entity();
  // Saved before any tween moves the camera, since the last step of the show returns to this
  // point.
  CacheCameraPosition = view.transform().position();
  SetCameraAndJoystcik(false);
  // The callbacks run over the next seconds, when the manager or the camera may be gone, so they
  // hold handles and test them before use.
  const Handle<CustomerManager> self = this;
  const Handle<Camera> cam = camera;
  ZoomCamera(*camera, kCloseUpSize, kShowMoveSeconds, self);
  Frame(view, shown, OffsetAtX, OffsetAtZ, kShowMoveSeconds).OnComplete([self, cam] {
    if (!self || !cam) return;
    ZoomCamera(*cam.get(), kPlaySize, kShowMoveSeconds, self).SetDelay(kShowHoldSeconds);
    // With a move time M and a hold time H, the close-up is reached at M and the zoom out runs
    // from M + H to 2M + H. This call fires at 2M and its move waits H, so the pan back starts
    // just as the zoom ends and is over at 3M + H.
    self->world().tweens().DelayedCall(
        kShowMoveSeconds,
        [self, cam] {
          if (!self || !cam) return;
          self->world()
              .tweens()
              .Move(cam->entity(), self->CacheCameraPosition, kShowMoveSeconds, Space::World)
              .SetDelay(kShowHoldSeconds)
              .OnComplete([self] {
                // Camera and joystick come back only here, at the end of the last tween in the
                // chain.
                if (self) self->EndCameraShow();
              });
        },
        false, self);
  });
}

// ---------------------------------------------------------------- the couple

void CustomerManager::SpawnCoupleVisitor() {
  TableManager* tables = TableManager::Find();
  Entity* man = ManTemplate ? ManTemplate.Instantiate(world(), SpawnPointMan.get()) : nullptr;
  CustomerMovement* him = man ? man->GetComponent<CustomerMovement>() : nullptr;
  if (!him) {
    Log::Error("CustomerManager " + entity().Path() + ": the ManTemplate makes no CustomerMovement");
    // The half-made man is removed and Man cleared, so later steps that go through Man find
    // nobody.
    if (man) world().Destroy(*man);
    Man = {};
    return;
  }
  Man = man;
  // The next line overwrites ManSeat, with an empty handle on failure, so the advance booking is
  // kept aside for the error path.
  const Handle<Entity> booked = ManSeat;
  ManSeat = tables ? tables->ReturnTableDestinationForCouple(*him) : Handle<Entity>();
  // The man's Table is filled in by ReturnTableDestinationForCouple, so it can be read only after
  // that call.
  Table* table = him->Table ? him->Table->GetComponent<Table>() : nullptr;
  if (!ManSeat || !table) {
    Log::Error("CustomerManager " + entity().Path() + ": the special table has no free seat for the couple");
    world().Destroy(*man);
    Man = {};
    ManSeat = booked;  // the caller drops the booking nobody comes for
    return;
  }
  him->Goal = ManSeat;
  // The couple is listed at the table directly, without PlaceItemStackOnTable, so no goods are
  // moved and no garbage is counted at this point.
  table->Customers.emplace_back(man);

  Entity* woman = WomanTemplate ? WomanTemplate.Instantiate(world(), SpawnPointWomen.get()) : nullptr;
  // Without a WomanTemplate this handle is empty and the branch below reports it, but the man
  // still walks to the table alone.
  Women = woman;
  WalkInStep(man);
  WalkInStep(woman);
  SetState(him, AIState::Idle);
  if (CustomerMovement* her = MovementOf(Women)) {
    SetState(her, AIState::Idle);
    her->Table = him->Table;
    table->Customers.emplace_back(woman);
    table->isEmpty = false;
    // She rides on his ChildPoint, so that the two walk as one.
    if (Entity* arm = him->ChildPoint.get()) {
      // Attached first, then set to zero position and no rotation, which are relative to the new
      // parent and put her exactly on the ChildPoint.
      woman->SetParent(arm, false);
      woman->transform().SetLocalPosition(glm::vec3(0.f));
      woman->transform().SetLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
    }
  } else {
    Log::Error("CustomerManager " + entity().Path() + ": no woman for the couple (WomanTemplate)");
    table->isEmpty = false;
  }

  const Handle<CustomerManager> self = this;
  TweenEngine& tweens = world().tweens();
  // The camera show and the walk run on separate timers, so the couple reaches the table even if
  // there is no camera to follow it.
  tweens.DelayedCall(
      kCoupleFocusAfterSeconds,
      [self] {
        if (self) self->CameraFocus();
      },
      false, self);
  tweens.DelayedCall(
      kCoupleWalkAfterSeconds,
      [self] {
        if (!self) return;
        if (Entity* m = self->Man.get()) self->MoveOnWayPoint(*m);
      },
      false, self);
}

void CustomerManager::CameraFocus() {
  Camera* camera = Camera::Main(world());
  if (!camera) {
    // With no camera there is no tween to wait for, so the confetti and the carpet start at once.
    EnableOrDisableConfetti(true);
    ProcessDelay();
    return;
  }
  Entity& view = camera->entity();
  // Saved before the zoom and the slide begin; ProcessDelay brings the camera back to it. The
  // couple's show has its own field, apart from the delivery boy's.
  CacheCameraPositionCouple = view.transform().position();
  SetCameraAndJoystcik(false);
  const Handle<CustomerManager> self = this;
  ZoomCamera(*camera, kCloseUpSize, kShowMoveSeconds, self);
  const glm::vec3 focus = WayPoints.empty() ? glm::vec3(0.f) : LocalOf(WayPoints[0].Point);
  // The confetti waits until the camera has arrived, and the carpet follows after a further hold.
  Frame(view, focus, OffsetAtXForCouple, OffsetAtZForCouple, kShowMoveSeconds).OnComplete([self] {
    if (!self) return;
    self->EnableOrDisableConfetti(true);
    self->world().tweens().DelayedCall(
        kShowHoldSeconds,
        [self] {
          if (self) self->ProcessDelay();
        },
        false, self);
  });
}

void CustomerManager::ProcessDelay() {
  // The carpet is unrolled before the camera is looked up, so it appears even when the rest of the
  // show is skipped.
  for (const Handle<Entity>& piece : Carpet) {
    Entity* p = piece.get();
    if (!p) continue;
    p->SetActive(true);
    if (auto* animator = p->GetComponentInChildren<Animator>()) animator->Play("Unroll");
  }
  Camera* camera = Camera::Main(world());
  if (!camera) return;
  const Handle<CustomerManager> self = this;
  const Handle<Camera> cam = camera;
  TweenEngine& tweens = world().tweens();
  // This timer and the next start together and both move the camera. The wide shot ends at
  // kWideShotDelaySeconds + kShowMoveSeconds, the return starts at kShowMoveSeconds +
  // kWideShotHoldSeconds. The hold must therefore be no shorter than the delay, or the two moves
  // overlap.
  tweens.DelayedCall(
      kWideShotDelaySeconds,
      [self, cam] {
        if (!self || !cam) return;
        Frame(cam->entity(), LocalOf(self->ZoomOutPoint), self->OffsetAtXForCouple, self->OffsetAtZForCouple,
              kShowMoveSeconds);
        ZoomCamera(*cam.get(), kCarpetWideSize, kShowMoveSeconds, self);
      },
      false, self);
  tweens.DelayedCall(
      kShowMoveSeconds,
      [self, cam] {
        if (!self || !cam) return;
        self->world()
            .tweens()
            .Move(cam->entity(), self->CacheCameraPositionCouple, kShowMoveSeconds, Space::World)
            .SetDelay(kWideShotHoldSeconds)
            .OnComplete([self, cam] {
              if (!self || !cam) return;
              // A short zoom to the punch size, a hold, then back to the normal play size, chained
              // so that the second zoom starts from the end of the first.
              ZoomCamera(*cam.get(), kCouplePunchSize, kCouplePunchSeconds, self).OnComplete([self, cam] {
                if (self && cam) {
                  ZoomCamera(*cam.get(), kPlaySize, kCouplePunchSeconds, self)
                      .SetDelay(kCouplePunchHoldSeconds);
                }
              });
              // Control is given back as the punch zoom starts, not when it ends, so the last
              // zooms run while the player can already move.
              self->EndCameraShow();
              self->PointArrowAtCoupleTable();
            });
      },
      false, self);
}

void CustomerManager::PointArrowAtCoupleTable() {
  CustomerMovement* him = MovementOf(Man);
  Entity* table = him ? him->Table.get() : nullptr;
  GameFlowManager* flow = GameFlowManager::Instance.get();
  Entity* arrow = flow ? flow->Arrow.get() : nullptr;
  // The arrow is only a hint: without a table or an arrow nothing is shown and the couple's visit
  // goes on.
  if (!table || !arrow) return;
  if (auto* controller = arrow->GetComponent<ArrowController>()) controller->SetTarget(table);
  arrow->SetActive(true);
}

void CustomerManager::MoveOnWayPoint(Entity& walker) {
  // The index is advanced before it is used, so it must be -1 for the walk to begin at the first
  // way point. With 3 points the calls use 0, 1 and 2, and the fourth goes to the seat.
  currentIndex += 1;
  if (currentIndex >= static_cast<int>(WayPoints.size())) {
    ToSeat();
    return;
  }
  const Helper::CoupleWayPoint& next = WayPoints[static_cast<std::size_t>(currentIndex)];
  Entity* man = Man.get();
  const Entity* point = next.Point.get();
  // A way point whose entity is gone ends the walk early and sends the couple straight to the
  // table, rather than skipping to the next point.
  if (!man || !point) {
    ToSeat();
    return;
  }
  // Both walk from the first step, in step: she rides on his arm.
  SetState(MovementOf(Man), AIState::Running);
  SetState(MovementOf(Women), AIState::Running);
  glm::vec3 to = point->transform().position();
  // The walker keeps its own height, so a marker placed above or below the floor neither lifts nor
  // tilts it.
  to.y = walker.transform().position().y;
  TweenEngine& tweens = world().tweens();
  const Handle<CustomerManager> self = this;
  const Handle<Entity> who = &walker;
  // Copied out because the callbacks below run after this function has returned and should not
  // hold a reference into WayPoints.
  const double travel = next.timeToTravel;
  // Each leg is a turn followed by a move, and the end of the move calls MoveOnWayPoint for the
  // next leg. A turn of 0.5 s and a travel time of 2 s make a leg of 2.5 s.
  tweens.LookAt(*man, to, next.timeToRotate).OnComplete([self, who, to, travel] {
    Entity* w = who.get();
    if (!self || !w) return;
    self->world().tweens().Move(*w, to, travel, Space::World).OnComplete([self, who] {
      if (!self) return;
      SetState(MovementOf(self->Man), AIState::Running);
      if (Entity* w2 = who.get()) self->MoveOnWayPoint(*w2);
    });
  });
}

void CustomerManager::ToSeat() {
  CustomerMovement* him = MovementOf(Man);
  Table* table = him && him->Table ? him->Table->GetComponent<Table>() : nullptr;
  if (!him || !table || table->Chairs.empty()) {
    Log::Error("CustomerManager " + entity().Path() + ": the couple has no table to sit at");
    return;
  }
  const Entity* chair0 = table->Chairs[0].Chair.get();
  // At a table with a single chair both members head for chair 0.
  const Entity* chair1 = table->Chairs.size() > 1 ? table->Chairs[1].Chair.get() : chair0;
  const glm::vec3 tableAt = table->entity().transform().position();
  TweenEngine& tweens = world().tweens();
  const Handle<CustomerManager> self = this;
  const Handle<Table> seat = table;

  // The table's position is captured by value, as the turn happens in callbacks after ToSeat has
  // returned. Using the member's own height keeps the turn level.
  auto faceTable = [tableAt](Entity& member) {
    glm::vec3 at = tableAt;
    at.y = member.transform().position().y;
    return member.world().tweens().LookAt(member, at, kFaceTableSeconds);
  };

  if (Entity* woman = Women.get()) {
    // She has to leave his arm before her own move starts; as his child she would also be carried
    // along by his move to the other chair.
    woman->SetParent(nullptr, true);
    const Handle<Entity> her = woman;
    tweens
        .Move(*woman, chair1 ? chair1->transform().position() : woman->transform().position(), kToSeatSeconds,
              Space::World)
        .OnComplete([her, faceTable] {
          Entity* w = her.get();
          if (!w) return;
          faceTable(*w);
          SetState(w->GetComponent<CustomerMovement>(), AIState::Eating);
        });
  }
  Entity& man = him->entity();
  // Both moves last kToSeatSeconds, so the two arrive together. What follows for the table hangs
  // on the man's arrival alone: he places the couple's one order, while she only turns and changes
  // state.
  tweens
      .Move(man, chair0 ? chair0->transform().position() : man.transform().position(), kToSeatSeconds,
            Space::World)
      .OnComplete([self, seat, faceTable] {
        if (!self) return;
        CustomerMovement* m = MovementOf(self->Man);
        if (!m) return;
        faceTable(m->entity());
        SetState(m, AIState::Eating);
        const int amount = m->PlaceOrder();
        // The amount is written before the bubble is shown, so the bubble does not appear with an
        // old number.
        if (WorldLabel* label = m->OrderText.get()) label->text = std::to_string(amount);
        m->ShowOrderBubble(true);
        if (Table* t = seat.get()) {
          auto* order = t->entity().GetComponent<SpecialTable>();
          // A SpecialTable left from an earlier visit is used again and one is added only if none
          // exists, so repeated visits do not pile up components. OnStart is called for each
          // visit.
          if (!order) order = &t->entity().AddComponent<SpecialTable>();
          order->SetEnabled(true);
          order->OnStart();
        }
        // Ends the confetti that CameraFocus switched on, now that the man has reached his chair.
        self->EnableOrDisableConfetti(false);
      });
}

}  // namespace freshstand
