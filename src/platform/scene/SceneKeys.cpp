/*
 * Writes a Markdown reference of all registered component types straight from the registry. For
 * each type it creates a sample component and passes every loadable field through its own write
 * function, so the defaults shown are those of a fresh component. Show turns these values into
 * text, Cell makes text fit a table cell, and Named formats the run-time state and the operations,
 * which are listed below the table.
 */
#include "platform/scene/SceneKeys.h"

#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "platform/core/Component.h"
#include "platform/scene/TypeRegistry.h"

namespace tether {

namespace {

// Defaults as scene data would write them, with floats at their own precision.
std::string Show(const nlohmann::json& j) {
  // JSON holds floats as doubles, so a plain dump of 0.1f would give 0.10000000149011612; seven
  // significant digits give 0.1.
  if (j.is_number_float()) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7g", j.get<double>());
    return buf;
  }
  if (j.is_array()) {
    std::string out = "[";
    for (std::size_t i = 0; i < j.size(); ++i) out += (i ? ", " : "") + Show(j[i]);
    return out + "]";
  }
  if (j.is_object()) {
    std::string out = "{";
    bool first = true;
    for (const auto& [k, v] : j.items()) {
      // Dumping the key as a JSON string adds the quotes and any escapes it needs.
      out += (first ? "" : ", ") + nlohmann::json(k).dump() + ": " + Show(v);
      first = false;
    }
    return out + "}";
  }
  return j.dump();
}

// A bare | would end the Markdown table cell, so "a|b" becomes "a\|b".
std::string Cell(std::string text) {
  std::string out;
  for (char c : text) out += c == '|' ? std::string("\\|") : std::string(1, c);
  return out;
}

// "`name`", or "`name` (what it is)" when the registration says.
std::string Named(const std::string& name, const std::string& doc) {
  return "`" + name + "`" + (doc.empty() ? "" : " (" + doc + ")");
}

}  // namespace

std::string SceneKeyReference() {
  std::string out =
      "# Scene keys\n\n"
      "Every component type that scene and template files may use, with its keys, what each takes,\n"
      "its default and what it means. Generated from the registrations by\n"
      "`tetherline --list-components`; a test keeps this file equal to that output (regenerate it\n"
      "with `build/rel/tetherline --list-components > docs/scene-keys.md`).\n";
  for (const ComponentType* type : TypeRegistry::Get().All()) {
    const std::shared_ptr<Component> sample = type->Create();
    out += "\n## " + type->name + "\n\n";
    if (!type->about.empty()) out += type->about + "\n\n";
    std::string state, keys;
    for (const FieldInfo& f : type->fields) {
      // Fields that data cannot set stay out of the table and are collected for the "In the dump
      // only" line.
      if (!f.loadable) {
        state += (state.empty() ? "" : ", ") + Named(f.name, f.doc);
        continue;
      }
      keys += "| `" + f.name + "` | " + Cell(f.typeName) + " | " + Cell(Show(f.write(*sample))) + " |" +
              (f.doc.empty() ? "" : " " + Cell(f.doc)) + " |\n";
    }
    if (!keys.empty()) out += "| key | takes | default | means |\n|---|---|---|---|\n" + keys;
    else out += "No keys.\n";
    if (!state.empty()) out += "\nIn the dump only: " + state + ".\n";
    std::string ops;
    for (const OperationInfo& op : type->operations) {
      // An operation with an argument shows its type: Load with the argument type "int" reads
      // `Load(int)`.
      ops += (ops.empty() ? "" : ", ") + Named(op.name + (op.takesArgument ? "(" + op.argumentType + ")" : ""), op.doc);
    }
    if (!ops.empty()) out += "\nBindable: " + ops + ".\n";
  }
  return out;
}

}  // namespace tether
