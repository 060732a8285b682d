#pragma once
// The drive-thru lane of a map: vehicles made one every 2 s at the spawn
// point until MaxCounter + 1 of them exist, queued first-in first-out on the
// lane's points (Points[0] at the window, Points[k] the k-th place behind
// it), sent to the exit once served, and put back at the end of the lane 5 s
// after they leave. The window's till (DriveThruSalePoint) serves the head.

#include <deque>
#include <glm/glm.hpp>
#include <string_view>
#include <vector>

#include "core/instance_slot.hpp"
#include "core/map/instance_manager.hpp"
#include "core/object_template.hpp"
#include "platform/routine/routine.hpp"
#include "platform/world/component.hpp"
#include "platform/world/handle.hpp"

namespace freshstand {

class CarMovement;
class NavAgent;

class DriveThruManager : public Component {
 public:
  static constexpr double kSpawnSeconds = 2.0;         // between two new vehicles
  static constexpr double kReuseRestartSeconds = 0.5;  // re-entry to the arrival check, real time
  // A served drone's body climbs to this world height on its way out.
  static constexpr float kDroneExitHeight = 10.f;
  static constexpr double kDroneRiseSeconds = 7.0;

  inline static InstanceSlot<DriveThruManager> instance;

  std::string_view TypeName() const override { return "DriveThruManager"; }

  Handle<InstanceManager> Manager;
  Handle<Entity> SpawnPoint;  // where vehicles are made and come back
  Handle<Entity> MidPoint;
  Handle<Entity> ExitPoint;  // where a served vehicle drives to
  Handle<Entity> DroneExitPoint;
  std::vector<ObjectTemplate> CarTemplates;
  std::vector<Handle<Entity>> AIList;  // every vehicle made, in order
  Handle<Entity> Target;               // the window: the goal of every queued vehicle
  std::deque<Handle<Entity>> CarQueue;
  std::vector<Handle<Entity>> Points;  // the lane: 0 at the window, k the k-th place behind it
  int counter = 0;                     // vehicles in circulation
  int MaxCounter = 0;
  int count = 0;
  Handle<Entity> PeekCar;
  Handle<CarMovement> carMovt;
  Handle<NavAgent> carAgent;
  Handle<Entity> DequeCar;  // the vehicle sent off last
  int updateCount = 0;
  int updateQueueCount = 0;

  void Awake() override;
  void Start() override;

  // The head of the lane, or nullptr when the lane is empty.
  Entity* GetPeekCar();
  // Sends the head to the exit and moves the lane up.
  void UpdateCustomerQue();
  // Puts a vehicle that left back at the end of the lane.
  void ReuseAI(Entity& vehicle);
  // Where the vehicle `behind` places behind the window stops; the last
  // point for a lane with too few of them.
  glm::vec3 LanePoint(std::size_t behind) const;

 private:
  Routine InstantiateAI();
  // Makes one vehicle; nullptr when the template makes none.
  CarMovement* CreateVehicle();
  void MoveLaneUp();

  bool missingExitLogged_ = false;
};

}  // namespace freshstand
