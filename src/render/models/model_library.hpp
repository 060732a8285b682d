#pragma once
// The procedural model library: every model the game names, built once from
// primitives on the CPU. A model is one or more parts (a mesh with a fixed
// placement); characters are rigs whose parts the pose code places each frame.
// Colours of accent slots come from the model's looks, chosen by variant.

#include <cstdint>
#include <deque>
#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "render/mesh/mesh.hpp"

namespace freshstand::render {

using MeshId = std::uint16_t;
inline constexpr MeshId kNoMesh = 0xFFFF;

// The accent colours A..D of one look (sRGB).
struct Look {
  glm::vec3 accent[4] = {glm::vec3(1.f), glm::vec3(1.f), glm::vec3(1.f), glm::vec3(1.f)};
};
Look MakeLook(std::uint32_t a, std::uint32_t b = 0xFFFFFF, std::uint32_t c = 0xFFFFFF,
              std::uint32_t d = 0xFFFFFF);

struct Part {
  MeshId mesh = kNoMesh;
  glm::mat4 local{1.f};
};

// Small motions the renderer adds from a model's animator and the clock.
enum class Motion : std::uint8_t {
  kNone,
  kMachine,  // bounces while "On", "Play" or "Work" is set
  kDoor,     // panels slide open with "Open" (or the model's fill)
  kHover,    // floats up and down (drone)
  kBob,      // bobs and spins slowly (the guidance arrow)
  kUnroll,   // unrolls along +Z when "Unroll" is played
  kBox,      // shows its closed look after "CloseBox"
};

// The parts of a character, by role; kNoMesh where a style has none.
struct CharacterStyle {
  MeshId torso = kNoMesh, head = kNoMesh, arm = kNoMesh, leg = kNoMesh;
  MeshId hair = kNoMesh;   // on the head
  MeshId extra = kNoMesh;  // on the torso (a skirt, a backpack)
  float scale = 1.f;
};

struct ModelDef {
  std::string name;
  bool character = false;
  std::vector<std::vector<Part>> partsByVariant;  // static models; variants wrap
  std::vector<CharacterStyle> styles;             // characters; variants wrap
  std::vector<Look> looks;                        // variants wrap
  // Ground shadow: half extents of the footprint in model space, and how round it is (0 box, 1 ellipse).
  glm::vec2 shadowHalf{0.4f, 0.4f};
  float shadowRoundness = 1.f;
  bool groundContact = true;  // darkened near the floor; floors and pads are not
  Motion motion = Motion::kNone;

  const std::vector<Part>& Parts(int variant) const;
  const CharacterStyle& Style(int variant) const;
  const Look& LookFor(int variant) const;
};

class ModelLibrary {
 public:
  ModelLibrary();  // builds every model

  // nullptr for a name the library does not know.
  const ModelDef* Find(std::string_view name) const;
  // What an unknown name draws: a magenta cube.
  const ModelDef& Missing() const { return models_[missing_]; }
  const std::deque<ModelDef>& models() const { return models_; }
  int IndexOf(std::string_view name) const;  // -1 when unknown
  const ModelDef& Get(int index) const { return models_[static_cast<std::size_t>(index)]; }

  const std::vector<Mesh>& meshes() const { return meshes_; }
  const std::string& MeshName(MeshId id) const { return meshNames_[id]; }

  // Used by the builders.
  MeshId AddMesh(std::string name, Mesh mesh);
  ModelDef& AddModel(std::string name);
  // A static model of a single mesh part.
  ModelDef& AddSimple(std::string name, Mesh mesh, Look look = {});

 private:
  std::vector<Mesh> meshes_;
  std::vector<std::string> meshNames_;
  std::deque<ModelDef> models_;  // stable: builders keep references while configuring
  std::unordered_map<std::string, int> byName_;
  int missing_ = 0;
};

// The builders, one per family of models.
void AddCharacterModels(ModelLibrary& lib);
void AddStationModels(ModelLibrary& lib);
void AddGoodsModels(ModelLibrary& lib);
void AddFurnitureModels(ModelLibrary& lib);
void AddOutdoorModels(ModelLibrary& lib);

}  // namespace freshstand::render
