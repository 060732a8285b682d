#pragma once
// A parsed and checked map: its entity trees and templates, with every
// template use already expanded. Building it into a world cannot fail.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/maps/field_codec.hpp"
#include "platform/maps/template_ref.hpp"
#include "platform/world/entity.hpp"

namespace freshstand {

struct ComponentType;
struct FieldInfo;
class TypeRegistry;
class World;

namespace mapdesc {

struct FieldValue {
  const FieldInfo* field = nullptr;
  const Json* value = nullptr;  // into a document the MapData keeps
  bool inherited = false;       // copied from a template, which checked it already
};

struct ComponentDesc {
  const ComponentType* type = nullptr;
  bool enabled = true;
  std::vector<FieldValue> fields;
};

struct EntityDesc {
  std::string name;
  std::string tag = "Untagged";
  bool active = true;
  glm::vec3 position{0.f};
  glm::quat rotation{1.f, 0.f, 0.f, 0.f};
  glm::vec3 scale{1.f};
  std::vector<ComponentDesc> components;
  std::vector<EntityDesc> children;
};

struct TemplateDesc {
  std::string name;
  std::string file;  // as messages name it
  EntityDesc root;
};

}  // namespace mapdesc

class MapData : public std::enable_shared_from_this<MapData> {
 public:
  // The map's "name" (empty for a file of shared templates).
  const std::string& name() const { return name_; }
  // The file as messages name it.
  const std::string& file() const { return file_; }
  const std::vector<mapdesc::EntityDesc>& entities() const { return entities_; }
  const std::vector<mapdesc::TemplateDesc>& templates() const { return templates_; }

  // An empty reference when the map has no such template.
  TemplateRef FindTemplate(std::string_view templateName) const;

  // Creates the map's entities as roots of `scene`, in file order, sets every
  // field, then delivers Awake and OnEnable in creation order (depth first,
  // components in the order written). Returns the roots.
  std::vector<Entity*> Build(World& world, SceneId scene) const;

  // Instantiates a template by name (see Instantiate in template_ref.hpp);
  // an unknown name logs one error and yields an empty entity.
  Entity& Instantiate(std::string_view templateName, Entity* parent, World& world) const;

 private:
  friend class MapParser;
  friend Entity& Instantiate(const TemplateRef& templ, Entity* parent, World& world);
  Entity& InstantiateAt(std::size_t index, Entity* parent, World& world) const;

  const TypeRegistry* registry_ = nullptr;
  std::string name_;
  std::string file_;
  std::vector<std::unique_ptr<Json>> documents_;  // the map file and the files it uses
  std::vector<mapdesc::TemplateDesc> templates_;
  std::vector<mapdesc::EntityDesc> entities_;
};

}  // namespace freshstand
