#pragma once
// Procedural poses of the character rig from animator values: a run cycle
// (legs and arms swing, the body bobs and leans), carrying (arms forward),
// sitting (legs forward), working (arms busy at a counter), riding a segway,
// and a breathing idle. Blends arrive already smoothed (0..1).

#include <glm/glm.hpp>
#include <vector>

#include "render/models/model_library.hpp"

namespace freshstand::render {

struct PoseBlend {
  float run = 0.f;    // 0 idle .. 1 running
  float carry = 0.f;  // arms forward
  float sit = 0.f;
  float work = 0.f;
  float segway = 0.f;
  float cycleRate = 1.f;  // run cycle speed multiplier ("MoveSpeed" times playback speed)
};

struct PosedPart {
  MeshId mesh;
  glm::mat4 local;  // in character space
};

// Appends the character's parts. `time` drives the cycles; `phase` (radians)
// keeps a crowd from moving in step. `segwayMesh` is drawn under the feet while riding.
void PoseCharacter(const CharacterStyle& style, const PoseBlend& blend, float time, float phase,
                   MeshId segwayMesh, std::vector<PosedPart>& out);

}  // namespace freshstand::render
