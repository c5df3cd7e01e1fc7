#pragma once
// Builds scene objects from JSON: scene files (a list of objects) and templates (one object
// tree each). Every component field goes through its type's registration, so unknown fields,
// wrong types and dangling references are refused with a DataError naming the place.
//
// An object:  { "name": "Hinge", "tag": "hinge", "layer": "Ground", "active": true,
//               "position": [x, y, z], "rotation": degrees, "scale": [sx, sy],
//               "components": [ { "type": "SpringJoint2D", "frequency": 2 } ],
//               "children": [ ... ] }
// From a template, with changes:
//             { "template": "hinge", "position": [4, 3],
//               "components": [ { "type": "SpringJoint2D", "distance": 3 } ],   // merged by type
//               "overrides": { "First": { "active": true } } }                  // descendants by path
// Every component also takes "enabled": false to start disabled. Keys starting with "//" are
// comments.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace tether {

class GameObject;
class World;
struct SceneRef;

class SceneLoader {
 public:
  explicit SceneLoader(World& world) : world_(world) {}

  /// Builds every object of the scene file and makes them live.
  void LoadScene(const SceneRef& scene);
  /// The same for a scene already parsed; `file` names it in errors.
  void LoadScene(const nlohmann::json& scene, const std::string& file);
  /// Builds a template instance, not yet live (World::Adopt makes it live).
  GameObject* BuildTemplate(std::string_view name, GameObject* parent);
  /// Builds a template once without keeping it, so that a bad template is found before it is
  /// needed in play. Each template is checked once per asset set.
  void CheckTemplate(std::string_view name);

 private:
  World& world_;
};

}  // namespace tether
