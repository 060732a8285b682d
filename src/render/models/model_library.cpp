/*
 * Builds the store of models and answers lookups by name, index or variant. The constructor
 * registers the fallback cube, then runs the family builders, which call back into AddMesh,
 * AddModel and AddSimple. Parts refer to meshes by id and byName_ holds positions in models_, so
 * both lists may only grow at the end.
 */
#include "render/models/model_library.hpp"

#include <stdexcept>

#include "render/mesh/mesh_builder.hpp"

namespace freshstand::render {

Look MakeLook(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
  Look l;
  l.accent[0] = Hex(a);
  l.accent[1] = Hex(b);
  l.accent[2] = Hex(c);
  l.accent[3] = Hex(d);
  return l;
}

namespace {
template <class T>
const T& Wrap(const std::vector<T>& v, int variant) {
  const int n = static_cast<int>(v.size());
  // The % operator keeps the sign, so -1 with three entries gives -1, then 2 after adding n. The
  // list must not be empty, or this divides by zero; callers check first.
  return v[static_cast<std::size_t>(((variant % n) + n) % n)];
}
}  // namespace

const std::vector<Part>& ModelDef::Parts(int variant) const {
  static const std::vector<Part> kNone;
  return partsByVariant.empty() ? kNone : Wrap(partsByVariant, variant);
}

const CharacterStyle& ModelDef::Style(int variant) const {
  static const CharacterStyle kNone;
  return styles.empty() ? kNone : Wrap(styles, variant);
}

const Look& ModelDef::LookFor(int variant) const {
  static const Look kWhite;
  return looks.empty() ? kWhite : Wrap(looks, variant);
}

ModelLibrary::ModelLibrary() {
  {
    MeshBuilder b;
    b.RoundedBox(At({0, 0.3f, 0}), glm::vec3(0.3f), 0.05f, Solid(Baked(0xFF00FF)));
    missing_ = static_cast<int>(models_.size());
    AddSimple("Missing", b.Build()).shadowRoundness = 0.f;
  }
  AddCharacterModels(*this);
  AddStationModels(*this);
  AddGoodsModels(*this);
  AddFurnitureModels(*this);
  AddOutdoorModels(*this);
}

const ModelDef* ModelLibrary::Find(std::string_view name) const {
  const int i = IndexOf(name);
  return i < 0 ? nullptr : &models_[static_cast<std::size_t>(i)];
}

int ModelLibrary::IndexOf(std::string_view name) const {
  auto it = byName_.find(std::string(name));
  return it == byName_.end() ? -1 : it->second;
}

MeshId ModelLibrary::AddMesh(std::string name, Mesh mesh) {
  // Stops before an id could equal kNoMesh.
  if (meshes_.size() >= kNoMesh) throw std::length_error("too many procedural meshes");
  meshes_.push_back(std::move(mesh));
  meshNames_.push_back(std::move(name));
  return static_cast<MeshId>(meshes_.size() - 1);
}

ModelDef& ModelLibrary::AddModel(std::string name) {
  if (byName_.count(name)) throw std::logic_error("model " + name + " is defined twice");
  byName_[name] = static_cast<int>(models_.size());
  models_.push_back(ModelDef{});
  models_.back().name = std::move(name);
  return models_.back();
}

ModelDef& ModelLibrary::AddSimple(std::string name, Mesh mesh, Look look) {
  // Bounds are read before the mesh is moved away.
  const glm::vec3 lo = mesh.boundsMin, hi = mesh.boundsMax;
  const MeshId id = AddMesh(name, std::move(mesh));
  ModelDef& m = AddModel(std::move(name));
  m.partsByVariant = {{Part{id, glm::mat4(1.f)}}};
  m.looks = {look};
  // The shadow is centred on the origin, so the farther side decides: x from -0.2 to 0.5 gives
  // 0.5.
  m.shadowHalf = glm::max(glm::vec2(std::max(-lo.x, hi.x), std::max(-lo.z, hi.z)), glm::vec2(0.05f));
  return m;
}

}  // namespace freshstand::render
