#pragma once
// A field naming one of a map's templates (a named entity tree). Holding it
// keeps the template alive after its map is unloaded, so a component can go
// on instantiating it.

#include <cstddef>
#include <memory>
#include <string>

namespace freshstand {

class MapData;
class Entity;
class World;

class TemplateRef {
 public:
  TemplateRef() = default;

  const std::string& name() const { return name_; }
  explicit operator bool() const { return map_ != nullptr; }
  const MapData* map() const { return map_.get(); }

  friend bool operator==(const TemplateRef& a, const TemplateRef& b) {
    return a.map_ == b.map_ && (a.map_ == nullptr || a.index_ == b.index_);
  }

 private:
  friend class MapData;
  friend Entity& Instantiate(const TemplateRef& templ, Entity* parent, World& world);
  TemplateRef(std::shared_ptr<const MapData> map, std::size_t index, std::string name)
      : map_(std::move(map)), index_(index), name_(std::move(name)) {}

  std::shared_ptr<const MapData> map_;
  std::size_t index_ = 0;
  std::string name_;
};

// Builds a new copy of the template under `parent` (a root of the active scene
// when null): fields set, references resolved within the copy, then awakened.
// An empty reference logs one error and yields an empty entity, never a crash.
Entity& Instantiate(const TemplateRef& templ, Entity* parent, World& world);

}  // namespace freshstand
