#pragma once
// The work behind SceneLoader: one build scope (a scene file or a template instance) with its
// object names and the references waiting for them.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/scene/DataError.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/TemplatePlan.h"

namespace tether {

class GameObject;
class World;

class SceneBuilder final : public LoadContext {
 public:
  SceneBuilder(World& world, std::string file) : world_(world) { where_.file = std::move(file); }

  /// Builds one object (and its subtree) from JSON under `parent`.
  GameObject* BuildObject(const nlohmann::json& j, GameObject* parent, const std::string& parentPath);
  /// Resolves every reference of this scope; call once all objects are built.
  void ResolveReferences();

  /// How deep objects may nest, counting children and the objects of nested templates: far beyond
  /// any real level, well within the stack.
  static constexpr int kMaxDepth = 128;
  /// The templates being instantiated through "template" keys, outermost first (to refuse cycles).
  static std::vector<std::string>& TemplateChain();

  /// Records the steps of the template build that runs while it lives (nested templates
  /// included, the checks of other templates left out) as a plan; at most one records at a time
  /// on a thread. A build that throws leaves no plan.
  class Recording {
   public:
    Recording();
    ~Recording();
    Recording(const Recording&) = delete;
    Recording& operator=(const Recording&) = delete;
    /// The plan of what was built, or null when the build could not be recorded.
    std::shared_ptr<const TemplatePlan> Finish();

   private:
    friend class SceneBuilder;
    struct State;
    std::unique_ptr<State> state_;
    Recording* outer_;
  };
  /// True while a Recording lives on this thread: templates are built from their JSON then.
  static bool IsRecording();
  /// Builds a copy of the template `templateName` from its plan under `parent` (not yet live).
  static GameObject* Replay(World& world, const TemplatePlan& plan, GameObject* parent, std::string_view templateName);

  [[noreturn]] void Fail(const std::string& what) override;
  void DeferReference(std::string name, std::function<std::string(GameObject*)> assign) override;
  void CheckTemplate(std::string_view name) override;
  void CheckSound(std::string_view name) override;

 private:
  struct Entry { std::string path; GameObject* object; };
  struct Deferred {
    std::string name;
    std::function<std::string(GameObject*)> assign;
    DataLocation where;
    int call = -1;  // its number in the recording, -1 when none records
  };

  static Recording::State* Recorder();
  void ApplyProperties(GameObject& o, const nlohmann::json& j, bool fromTemplate);
  void ApplyComponents(GameObject& o, const nlohmann::json& list);
  void ApplyOverrides(GameObject& root, const std::string& rootPath, const nlohmann::json& overrides);
  void RegisterTree(GameObject& o, const std::string& path);
  GameObject* Lookup(const std::string& name) const;

  World& world_;
  DataLocation where_;
  std::vector<Entry> entries_;
  std::vector<Deferred> deferred_;
};

}  // namespace tether
