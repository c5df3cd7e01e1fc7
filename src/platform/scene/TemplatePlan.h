#pragma once
// A template as the builder made it from its JSON, kept as the steps it took: objects created,
// their properties, components found or added and the fields read into them, and which object
// each reference named. Later copies of the template (every spawn in play) replay these steps:
// no keys to check, no type or field names to look up, no paths to compose, no references to
// find by name. Recorded by the first build of a template (its check as a scene loads), so a
// replay is the same build that the JSON gives, with the data already checked.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace tether {

class ComponentType;
struct FieldInfo;

struct TemplatePlan {
  enum class Op : std::uint8_t {
    Create,
    Name,
    Tag,
    Layer,
    Active,
    Position,
    Rotation,
    Scale,
    Component,
    Enabled,
    Field
  };
  struct Step {
    Op op = Op::Create;
    int object = -1;                      ///< the object, by creation order; Create: its parent (-1: the copy's parent)
    int component = -1;                   ///< Component, Enabled, Field: the component, in the order first met
    bool flag = false;                    ///< Active, Enabled
    int layer = 0;                        ///< Layer
    Vec3 vec;                             ///< Position, Scale; Rotation in x
    std::string text;                     ///< Name, Tag
    const ComponentType* type = nullptr;  ///< Component
    const FieldInfo* field = nullptr;     ///< Field
    nlohmann::json value;                 ///< Field: what its codec reads
  };
  /// A reference as it was resolved: the `call`th reference read (from 0, in reading order)
  /// names the object `object`. In the order the builder resolved them.
  struct Reference {
    int call = 0;
    int object = 0;
  };

  std::vector<Step> steps;
  std::vector<Reference> references;
  int objects = 0, components = 0, calls = 0;
};

}  // namespace tether
