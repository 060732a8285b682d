#pragma once
// The registry of a map's stations, set in the map's data. Workers and sale
// points find the stations they need through it. Any entry may be empty on a
// map that lacks the station; a destroyed station reads as empty.
//
// The station classes are declared here only: their subsystems register the
// fields below with the map format once they exist.

#include <string_view>
#include <vector>

#include "platform/world/component.hpp"
#include "platform/world/handle.hpp"

namespace freshstand {

class Counter;
class Tree;
class FruitWashingMachine;
class CollectFruitCrate;
class Machine;
class TableManager;
class Trash;
class PackagePickup;

class StoreManager : public Component {
 public:
  std::string_view TypeName() const override { return "StoreManager"; }

  Handle<freshstand::Counter> Counter;
  Handle<freshstand::Counter> PackageCounter;
  Handle<freshstand::Counter> DriveThruCounter;
  std::vector<Handle<freshstand::Tree>> Trees;
  std::vector<Handle<freshstand::FruitWashingMachine>> FruitWashingMachines;
  Handle<freshstand::CollectFruitCrate> CollectFruitCratePoint;
  std::vector<Handle<freshstand::Machine>> Machines;
  Handle<freshstand::TableManager> Tables;
  Handle<freshstand::Trash> TrashBox;
  Handle<freshstand::PackagePickup> PackageBox;

  // The configured references, unchanged.
  Handle<freshstand::Counter> GetSaleCounter() const { return Counter; }
  Handle<freshstand::Counter> GetPackageCounter() const { return PackageCounter; }
  Handle<freshstand::Counter> GetDriveThruCounter() const { return DriveThruCounter; }
  const std::vector<Handle<freshstand::Tree>>& GetAllTree() const { return Trees; }
  const std::vector<Handle<freshstand::FruitWashingMachine>>& GetAllFruitWashingMachine() const {
    return FruitWashingMachines;
  }
  // The point, or none when the map has none.
  Handle<freshstand::CollectFruitCrate> GetCollectFruitCratePoints() const { return CollectFruitCratePoint; }
  const std::vector<Handle<freshstand::Machine>>& GetAllMachines() const { return Machines; }
  Handle<freshstand::TableManager> GetAllTables() const { return Tables; }
  Handle<freshstand::Trash> GetTrashBox() const { return TrashBox; }
  Handle<freshstand::PackagePickup> GetPackageBoxCounter() const { return PackageBox; }
};

}  // namespace freshstand
