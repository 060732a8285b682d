#pragma once
// The walkable surface of a world as a tiled Detour navmesh, built by Recast
// from floor rectangles and the static solids standing on them.
//
// The floor lies at y = 0. Each solid (a box or a circle on the floor plane)
// cuts its footprint out of the floor, and the walkable area is then shrunk by
// the agent radius, so an agent's centre on the mesh keeps its whole body clear
// of every solid. Tiles are rebuilt one by one: a solid that appears, moves or
// goes only rebuilds the tiles its old and new footprints touch. A whole build
// voxelises its tiles on up to eight threads (joined before it returns), so a
// map's load stays short; nothing else of the navigation leaves the caller's
// thread.

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <utility>
#include <vector>

#include "platform/physics/shapes.hpp"

class dtNavMesh;

namespace freshstand {

struct NavMeshSettings {
  float cellSize = 0.1f;      // metres per voxel on the floor
  float agentRadius = 0.35f;  // clearance kept from solids and floor edges
  float agentHeight = 2.f;
  int tileCells = 64;  // tile width in voxels
};

class NavMesh {
 public:
  NavMesh();
  ~NavMesh();
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  // Builds every tile. `floor` holds rectangles (bounds on the floor plane);
  // their union is the walkable floor. Returns false when there is no floor.
  bool Build(const NavMeshSettings& settings, const std::vector<FloorBounds>& floor,
             const std::vector<FloorShape>& solids);
  // Rebuilds, once each, the tiles that the areas touch (changed solids'
  // footprints), from the floor of the last Build and the solids given now.
  // Returns the number of tiles rebuilt.
  int RebuildAreas(const std::vector<FloorBounds>& areas, const std::vector<FloorShape>& solids);

  bool built() const { return mesh_ != nullptr; }
  dtNavMesh* detour() const { return mesh_.get(); }
  const NavMeshSettings& settings() const { return settings_; }
  const FloorBounds& bounds() const { return bounds_; }
  int tileCount() const { return tilesX_ * tilesZ_; }
  int tilesBuilt() const { return tilesBuilt_; }  // every tile build so far, for tests and tools

 private:
  struct MeshDeleter {
    void operator()(dtNavMesh* mesh) const;
  };
  // One tile's Detour data, owned by the caller until the mesh takes it; none
  // where the tile holds no walkable floor. Safe to run for several tiles at once.
  struct TileData {
    unsigned char* data = nullptr;
    int size = 0;
  };
  TileData MakeTile(int tx, int tz, const std::vector<FloorShape>& solids) const;
  // Makes the tiles (on several threads when there are many) and puts each in
  // the mesh in place of the one before.
  void BuildTiles(const std::vector<std::pair<int, int>>& tiles, const std::vector<FloorShape>& solids);

  std::unique_ptr<dtNavMesh, MeshDeleter> mesh_;
  NavMeshSettings settings_;
  std::vector<FloorBounds> floor_;
  FloorBounds bounds_;
  int tilesX_ = 0, tilesZ_ = 0;
  int tilesBuilt_ = 0;
};

}  // namespace freshstand
