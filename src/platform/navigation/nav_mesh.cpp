/*
 * Builds a tiled Detour navmesh with Recast from flat floor rectangles, cutting out the footprints
 * of solids. Build stores the settings, floor and bounds and lays out the tile grid; RebuildAreas
 * later remakes the tiles that a change can affect, using that stored state. Both pass a tile list
 * to BuildTiles, which gets each tile's data from MakeTile and then swaps it into the mesh on the
 * calling thread. Every call needs the full list of solids near the tiles being built, since a new
 * tile is cut only by the solids passed in.
 */
#include "platform/navigation/nav_mesh.hpp"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>
#include <utility>

namespace freshstand {
namespace {

constexpr float kCellHeight = 0.1f;
constexpr float kStepHeight = 0.3f;  // the floor is flat; this only sets Recast's climb
constexpr float kFloorBelow = 0.5f;  // heightfield room under the floor at y = 0
constexpr int kVertsPerPoly = 6;
constexpr unsigned short kWalkableFlag = 1;
// Tiles are voxelised on several threads when this many or more are built at
// once (a whole mesh at load); a patch of a few tiles stays on the caller's.
constexpr std::size_t kParallelFromTiles = 8;
constexpr unsigned kMostBuildThreads = 8;

// Turns a Recast free function into a unique_ptr deleter, so each early return in MakeTile
// releases what was allocated up to then.
template <class T, void (*Free)(T*)>
struct RecastFree {
  void operator()(T* p) const { Free(p); }
};
using Heightfield = std::unique_ptr<rcHeightfield, RecastFree<rcHeightfield, rcFreeHeightField>>;
using CompactHeightfield =
    std::unique_ptr<rcCompactHeightfield, RecastFree<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using ContourSet = std::unique_ptr<rcContourSet, RecastFree<rcContourSet, rcFreeContourSet>>;
using PolyMesh = std::unique_ptr<rcPolyMesh, RecastFree<rcPolyMesh, rcFreePolyMesh>>;

// The smallest number of bits whose power of two reaches count: 1 gives 0, 5 gives 3 and 8 gives
// 3.
int BitsFor(int count) {
  int bits = 0;
  while ((1 << bits) < count) ++bits;
  return bits;
}

// Floor rectangles as upward-facing triangles at y = 0.
void AppendFloor(const FloorBounds& r, std::vector<float>& verts, std::vector<int>& tris) {
  // Indices start after the vertices already present, so several rectangles can share the arrays.
  const int base = static_cast<int>(verts.size() / 3);
  const float corners[4][2] = {
      {r.min.x, r.min.y}, {r.min.x, r.max.y}, {r.max.x, r.max.y}, {r.max.x, r.min.y}};
  for (const auto& c : corners) verts.insert(verts.end(), {c[0], 0.f, c[1]});
  tris.insert(tris.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// Cuts a solid's footprint out of the walkable cells, before the erosion that
// keeps the agent radius clear of it.
void MarkSolid(rcContext& ctx, const FloorShape& s, float height, rcCompactHeightfield& chf) {
  if (s.kind == ShapeKind::Circle) {
    // Spans the same heights as the box case below. With a height of 2 the cylinder starts at -1.5
    // and is 4.5 tall, ending at 3, which is beyond the heightfield at both ends.
    const float base[3] = {s.center.x, -kFloorBelow - 1.f, s.center.y};
    rcMarkCylinderArea(&ctx, base, s.radius, height + kFloorBelow + 2.f, RC_NULL_AREA, chf);
    return;
  }
  const glm::vec2 ax = s.axisX * s.halfSize.x, az = s.axisZ * s.halfSize.y;
  // The corners go round the rectangle in order, because Recast expects a convex outline. Their y
  // is unused; the two heights passed along set the vertical range.
  const glm::vec2 corners[4] = {s.center - ax - az, s.center - ax + az, s.center + ax + az,
                                s.center + ax - az};
  float verts[12];
  for (int i = 0; i < 4; ++i) {
    verts[i * 3] = corners[i].x;
    verts[i * 3 + 1] = 0.f;
    verts[i * 3 + 2] = corners[i].y;
  }
  rcMarkConvexPolyArea(&ctx, verts, 4, -kFloorBelow - 1.f, height + 1.f, RC_NULL_AREA, chf);
}

}  // namespace

void NavMesh::MeshDeleter::operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }

NavMesh::NavMesh() = default;
NavMesh::~NavMesh() = default;

// False means that no floor rectangle has an area or that Detour refused the mesh, and then there
// is no mesh, not even the previous one. True does not promise polygons: solids may cover the
// whole floor.
bool NavMesh::Build(const NavMeshSettings& settings, const std::vector<FloorBounds>& floor,
                    const std::vector<FloorShape>& solids) {
  mesh_.reset();
  settings_ = settings;
  floor_.clear();
  for (const FloorBounds& r : floor) {
    if (r.max.x > r.min.x && r.max.y > r.min.y) floor_.push_back(r);
  }
  if (floor_.empty()) return false;
  bounds_ = floor_.front();
  for (const FloorBounds& r : floor_) {
    bounds_.min = glm::min(bounds_.min, r.min);
    bounds_.max = glm::max(bounds_.max, r.max);
  }
  const float tileWorld = static_cast<float>(settings_.tileCells) * settings_.cellSize;
  // Rounded up so that the last tile may reach past the floor: 20 m of floor in 6.4 m tiles is
  // 3.125, so 4 tiles.
  tilesX_ = std::max(1, static_cast<int>(std::ceil((bounds_.max.x - bounds_.min.x) / tileWorld)));
  tilesZ_ = std::max(1, static_cast<int>(std::ceil((bounds_.max.y - bounds_.min.y) / tileWorld)));

  // Detour packs a salt, a tile index and a polygon index into a 32-bit reference. Tile and
  // polygon share 22 bits, leaving 10 for the salt. Twelve tiles take 4 bits, so 16 tiles and 2^18
  // polygons per tile; the cap of 14 leaves at least 256 polygons per tile.
  const int tileBits = std::min(BitsFor(tilesX_ * tilesZ_), 14);
  dtNavMeshParams params{};
  params.orig[0] = bounds_.min.x;
  params.orig[1] = -kFloorBelow;
  params.orig[2] = bounds_.min.y;
  params.tileWidth = tileWorld;
  params.tileHeight = tileWorld;
  params.maxTiles = 1 << tileBits;
  params.maxPolys = 1 << (22 - tileBits);
  std::unique_ptr<dtNavMesh, MeshDeleter> mesh(dtAllocNavMesh());
  if (!mesh || dtStatusFailed(mesh->init(&params))) return false;
  mesh_ = std::move(mesh);
  std::vector<std::pair<int, int>> all;
  all.reserve(static_cast<std::size_t>(tilesX_ * tilesZ_));
  for (int tz = 0; tz < tilesZ_; ++tz) {
    for (int tx = 0; tx < tilesX_; ++tx) all.emplace_back(tx, tz);
  }
  BuildTiles(all, solids);
  return true;
}

int NavMesh::RebuildAreas(const std::vector<FloorBounds>& areas, const std::vector<FloorShape>& solids) {
  if (!mesh_) return 0;
  // A solid changes the cells within the agent radius and Recast's border of it.
  const float reach = settings_.agentRadius + 4.f * settings_.cellSize;
  const float tileWorld = static_cast<float>(settings_.tileCells) * settings_.cellSize;
  auto tileOf = [&](float v, float origin, int count) {
    return std::clamp(static_cast<int>(std::floor((v - origin) / tileWorld)), 0, count - 1);
  };
  // One flag per tile, row by row, so a tile touched by several areas is rebuilt once.
  std::vector<bool> dirty(static_cast<std::size_t>(tilesX_ * tilesZ_), false);
  for (const FloorBounds& area : areas) {
    // An area wholly off the grid must be skipped here, as the clamp in tileOf would otherwise
    // move it onto the edge tiles.
    if (area.max.x + reach < bounds_.min.x || area.min.x - reach > bounds_.max.x ||
        area.max.y + reach < bounds_.min.y || area.min.y - reach > bounds_.max.y) {
      continue;
    }
    const int x0 = tileOf(area.min.x - reach, bounds_.min.x, tilesX_);
    const int x1 = tileOf(area.max.x + reach, bounds_.min.x, tilesX_);
    const int z0 = tileOf(area.min.y - reach, bounds_.min.y, tilesZ_);
    const int z1 = tileOf(area.max.y + reach, bounds_.min.y, tilesZ_);
    for (int tz = z0; tz <= z1; ++tz) {
      for (int tx = x0; tx <= x1; ++tx) dirty[static_cast<std::size_t>(tz * tilesX_ + tx)] = true;
    }
  }
  std::vector<std::pair<int, int>> tiles;
  for (int tz = 0; tz < tilesZ_; ++tz) {
    for (int tx = 0; tx < tilesX_; ++tx) {
      if (dirty[static_cast<std::size_t>(tz * tilesX_ + tx)]) tiles.emplace_back(tx, tz);
    }
  }
  BuildTiles(tiles, solids);
  return static_cast<int>(tiles.size());
}

void NavMesh::BuildTiles(const std::vector<std::pair<int, int>>& tiles,
                         const std::vector<FloorShape>& solids) {
  // Voxelising a tile reads only the settings, the floor and the solids, so
  // tiles are made side by side; they join the mesh one by one, in order.
  std::vector<TileData> made(tiles.size());
  // hardware_concurrency may return 0 when the count is unknown; the clamp turns that into 1,
  // which takes the serial path.
  const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, kMostBuildThreads);
  if (tiles.size() < kParallelFromTiles || threads == 1) {
    for (std::size_t i = 0; i < tiles.size(); ++i)
      made[i] = MakeTile(tiles[i].first, tiles[i].second, solids);
  } else {
    std::atomic<std::size_t> next{0};
    auto work = [&] {
      // The counter gives each index to one thread, and each thread writes only its own elements
      // of made, so no lock is needed.
      for (std::size_t i; (i = next.fetch_add(1)) < tiles.size();) {
        made[i] = MakeTile(tiles[i].first, tiles[i].second, solids);
      }
    };
    // Declared after next and work, so the threads are joined before the things they refer to are
    // destroyed.
    std::vector<std::jthread> helpers;
    // Starts at 1 because the calling thread works too: 4 threads means 3 helpers.
    for (unsigned t = 1; t < threads; ++t) helpers.emplace_back(work);
    work();
  }  // the helpers have joined
  for (std::size_t i = 0; i < tiles.size(); ++i) {
    const auto [tx, tz] = tiles[i];
    ++tilesBuilt_;
    // The old tile goes first, since Detour refuses a second tile at the same place. It goes even
    // when there is no new data, which is how a tile now fully covered by solids disappears.
    mesh_->removeTile(mesh_->getTileRefAt(tx, tz, 0), nullptr, nullptr);
    if (!made[i].data) continue;
    // DT_TILE_FREE_DATA makes the mesh the owner of the data, but only if adding succeeds;
    // otherwise it must be freed here.
    if (dtStatusFailed(mesh_->addTile(made[i].data, made[i].size, DT_TILE_FREE_DATA, 0, nullptr))) {
      dtFree(made[i].data);
    }
  }
}

// Returns empty data when the tile has no floor, when nothing walkable is left, or when a Recast
// or Detour step fails. It runs on several threads at once, so it must not write to members.
NavMesh::TileData NavMesh::MakeTile(int tx, int tz, const std::vector<FloorShape>& solids) const {
  const float cs = settings_.cellSize;
  const float tileWorld = static_cast<float>(settings_.tileCells) * cs;
  rcConfig cfg{};
  cfg.cs = cs;
  cfg.ch = kCellHeight;
  cfg.walkableSlopeAngle = 45.f;
  // Height and radius round up and climb rounds down, which errs towards clearance: a radius of
  // 0.35 with 0.1 cells becomes 4 cells.
  cfg.walkableHeight = static_cast<int>(std::ceil(settings_.agentHeight / kCellHeight));
  cfg.walkableClimb = static_cast<int>(std::floor(kStepHeight / kCellHeight));
  cfg.walkableRadius = static_cast<int>(std::ceil(settings_.agentRadius / cs));
  cfg.maxEdgeLen = static_cast<int>(12.f / cs);
  cfg.maxSimplificationError = 1.3f;
  // Both areas are in cells. Isolated regions under 64 cells are dropped, and those under 400 are
  // merged into a neighbour where possible.
  cfg.minRegionArea = 8 * 8;
  cfg.mergeRegionArea = 20 * 20;
  cfg.maxVertsPerPoly = kVertsPerPoly;
  cfg.tileSize = settings_.tileCells;
  // The padding lets neighbouring tiles see the same surroundings, so erosion agrees along their
  // shared edge. RebuildAreas must reach at least this far: for radius 0.35 and cell 0.1 the
  // border is 7 cells, 0.7 m, and its reach is 0.75 m.
  cfg.borderSize = cfg.walkableRadius + 3;
  cfg.width = cfg.tileSize + cfg.borderSize * 2;
  cfg.height = cfg.width;

  const glm::vec2 tileMin = bounds_.min + glm::vec2(tx, tz) * tileWorld;
  const glm::vec2 tileMax = tileMin + glm::vec2(tileWorld);
  const float border = static_cast<float>(cfg.borderSize) * cs;
  const FloorBounds padded{tileMin - border, tileMax + border};
  cfg.bmin[0] = padded.min.x;
  cfg.bmin[1] = -kFloorBelow;
  cfg.bmin[2] = padded.min.y;
  cfg.bmax[0] = padded.max.x;
  cfg.bmax[1] = settings_.agentHeight + kFloorBelow;
  cfg.bmax[2] = padded.max.y;

  std::vector<float> verts;
  std::vector<int> tris;
  for (const FloorBounds& r : floor_) {
    if (r.Overlaps(padded)) AppendFloor(r, verts, tris);
  }
  if (tris.empty()) return {};

  rcContext ctx(false);
  Heightfield solid(rcAllocHeightfield());
  if (!solid ||
      !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
    return {};
  }
  const int triCount = static_cast<int>(tris.size() / 3);
  std::vector<unsigned char> areas(static_cast<std::size_t>(triCount), RC_WALKABLE_AREA);
  if (!rcRasterizeTriangles(&ctx, verts.data(), static_cast<int>(verts.size() / 3), tris.data(), areas.data(),
                            triCount, *solid, cfg.walkableClimb)) {
    return {};
  }
  CompactHeightfield chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
    return {};
  // The compact form replaces it from here on, so its memory can go early.
  solid.reset();
  for (const FloorShape& s : solids) {
    if (s.Bounds().Overlaps(padded)) MarkSolid(ctx, s, settings_.agentHeight, *chf);
  }
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return {};
  // The regions are grown from this distance field, so it has to come after the erosion and before
  // them.
  if (!rcBuildDistanceField(&ctx, *chf)) return {};
  if (!rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) return {};
  ContourSet contours(rcAllocContourSet());
  if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) {
    return {};
  }
  if (contours->nconts == 0) return {};
  PolyMesh pmesh(rcAllocPolyMesh());
  if (!pmesh || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *pmesh)) return {};
  if (pmesh->npolys == 0) return {};
  for (int i = 0; i < pmesh->npolys; ++i) {
    // Recast leaves the flags for the caller to fill, and Detour's standard query filter passes
    // over polygons whose flags are 0.
    pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;
  }

  // Only borrows the arrays of pmesh; dtCreateNavMeshData copies them into one block, so pmesh may
  // be freed on return.
  dtNavMeshCreateParams params{};
  params.verts = pmesh->verts;
  params.vertCount = pmesh->nverts;
  params.polys = pmesh->polys;
  params.polyAreas = pmesh->areas;
  params.polyFlags = pmesh->flags;
  params.polyCount = pmesh->npolys;
  params.nvp = pmesh->nvp;
  // No height detail: the floor is flat, and Detour then uses the polygons.
  params.walkableHeight = settings_.agentHeight;
  params.walkableRadius = settings_.agentRadius;
  params.walkableClimb = kStepHeight;
  // Detour's tile y is the z index here, and must match the pair BuildTiles uses to find the old
  // tile.
  params.tileX = tx;
  params.tileY = tz;
  params.tileLayer = 0;
  // These bounds no longer include the border, and the polygon vertices are counted in cells from
  // them.
  rcVcopy(params.bmin, pmesh->bmin);
  rcVcopy(params.bmax, pmesh->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  unsigned char* data = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&params, &data, &size)) return {};
  return {data, size};
}

}  // namespace freshstand
