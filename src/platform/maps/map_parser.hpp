#pragma once
// Turns map text into a checked MapData (internal to the maps module).
//
// Parsing runs in three passes: read the JSON of the map and of the files it
// uses; build the entity trees, expanding every template use (templates
// first, lazily, so they may use each other in any order); then check every
// field value, references included, against the finished trees. The first
// problem found stops everything.

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/maps/map_data.hpp"
#include "platform/maps/type_registry.hpp"

namespace freshstand {

class MapParser {
 public:
  explicit MapParser(const TypeRegistry& registry) : registry_(registry) {}

  // Null on failure; error() then holds the one line.
  std::shared_ptr<MapData> Parse(std::string_view text, const std::string& fileName,
                                 const std::filesystem::path& usesDir);
  const std::string& error() const { return error_; }

 private:
  enum class Expansion { Pending, Running, Done };
  struct RawTemplate {
    const Json* json = nullptr;
    Expansion state = Expansion::Pending;
    int height = 0;          // levels of the expanded tree, for the nesting limit
    std::size_t values = 0;  // JSON values its fields set, for the size limit
  };

  bool Fail(std::string message);
  const Json* ParseDocument(std::string_view text, const std::string& fileName);
  bool CheckHeader(const Json& doc, const std::string& file, std::initializer_list<std::string_view> allowed);
  bool ParseUses(const Json& doc, const std::string& file, const std::string& displayDir,
                 const std::filesystem::path& readDir);
  bool AddTemplates(const Json& doc, const std::string& file);
  bool ExpandTemplate(std::size_t index);
  bool ParseMap(std::string_view text, const std::string& fileName, const std::filesystem::path& usesDir);
  bool ParseEntity(const Json& j, const std::string& file, const std::string& parentPath,
                   const std::string& label, int depth, mapdesc::EntityDesc& out, bool templateRoot = false);
  bool ParseComponents(const Json& j, const std::string& file, const std::string& path,
                       mapdesc::EntityDesc& out);
  bool CountObjects(std::size_t entities, std::size_t components, std::size_t values, const std::string& file,
                    const std::string& path);
  bool CheckFields();

  const TypeRegistry& registry_;
  std::string error_;
  std::shared_ptr<MapData> map_;
  std::vector<RawTemplate> raw_;  // parallel to map_->templates_
  std::map<std::string, std::size_t, std::less<>> templateIndex_;
  std::set<std::string> usedFiles_;
  std::size_t entityCount_ = 0;
  std::size_t componentCount_ = 0;
  std::size_t valueCount_ = 0;
};

}  // namespace freshstand
