#pragma once
// Reads the world and fills a FrameData: every visible Model of an active
// entity becomes one instance per part, grouped by (mesh, material); animator
// values become poses and small motions; shadows, labels, billboards and
// particles become their own instance lists. Nothing here touches the GPU, so
// the frame can be built and checked headless.

#include <cstdint>
#include <glm/glm.hpp>
#include <unordered_map>
#include <vector>

#include "platform/animation/animator.hpp"
#include "platform/visual/model.hpp"
#include "platform/world/handle.hpp"
#include "render/atlas/atlas.hpp"
#include "render/models/model_library.hpp"
#include "render/scene/character_pose.hpp"
#include "render/scene/frame.hpp"

namespace freshstand {
class World;
class Entity;
}  // namespace freshstand

namespace freshstand::render {

class FrameBuilder {
 public:
  FrameBuilder(const ModelLibrary& library, const Atlas& atlas);

  // Builds the frame for a viewport of `viewport` pixels. Without a camera the
  // frame has no view (hasCamera false) and draws only the background.
  void Build(const World& world, glm::ivec2 viewport, FrameData& out);

 private:
  // One glyph of a world label with the colour of its span.
  struct LabelGlyph {
    char32_t cp;
    glm::vec4 colour;
  };
  std::vector<LabelGlyph> glyphs_;  // scratch of AddLabels, kept to reuse its memory

  // What the builder remembers about one Model between frames.
  struct ModelEntry {
    Handle<Model> model;
    std::string mesh;  // the name `def` was resolved from
    int def = 0;
    Handle<Animator> animator;  // on the entity or an ancestor
    bool animatorResolved = false;
    std::uint32_t retryPhase = 0;  // spreads the look-ups for missing animators over frames
    std::uint32_t seenFrame = 0;
  };
  // What it remembers about one Animator: smoothed blends and clip start times.
  struct AnimEntry {
    Handle<Animator> animator;
    PoseBlend blend;
    float door = 0.f;
    bool created = false;  // "Create" has been seen true
    float createStart = -1.f;
    int unrollCount = 0;
    float unrollStart = -1.f;
    int rollCount = 0;  // "Roll" rolls an unrolled piece back up
    float rollStart = -1.f;
    bool closed = false;
    float closedAt = -1.f;
    float lastTime = 0.f;
    std::uint32_t seenFrame = 0;
  };

  ModelEntry& EntryFor(Model& model);
  AnimEntry& AnimFor(const Animator& animator, float time);
  void AddModel(Model& model, FrameData& out, float time);
  void AddInstance(MeshId mesh, Material material, const glm::mat4& m, const Look& look,
                   const glm::vec4& tint, float fill, bool groundContact);
  // The copies of a repeated model (a tiled floor, a fence), one shadow for all.
  void AddCopies(const ModelDef& def, const Model& model, const glm::mat4& m, int variant, Material material,
                 float fill, glm::ivec2 copies);
  void AddShadow(const ModelDef& def, const glm::mat4& m, FrameData& out);
  void AddLabels(const World& world, FrameData& out);
  void AddBillboards(const World& world, FrameData& out);
  void AddParticles(const World& world, FrameData& out);
  void Forget();

  const ModelLibrary& library_;
  const Atlas& atlas_;
  std::vector<float> radius_;                       // bounding radius of each model, for view culling
  std::vector<std::vector<InstanceData>> buckets_;  // by mesh * kMaterialCount + material
  std::vector<std::uint32_t> usedBuckets_;
  std::vector<PosedPart> pose_;
  std::unordered_map<const Model*, ModelEntry> models_;
  std::unordered_map<const Animator*, AnimEntry> anims_;
  std::uint32_t frame_ = 0;
  float alpha_ = 0.f;  // the world's fixedStepAlpha for this frame
  glm::mat4 viewProjection_{1.f};
  glm::vec2 cullScale_{1.f};  // NDC per world unit of the view, for the culling margin
  bool cull_ = false;
  MeshId segway_ = kNoMesh;
};

}  // namespace freshstand::render
