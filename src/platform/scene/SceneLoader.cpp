#include "platform/scene/SceneLoader.h"

#include <optional>
#include <utility>
#include <vector>

#include "platform/scene/Assets.h"
#include "platform/scene/DataError.h"
#include "platform/scene/SceneBuilder.h"
#include "platform/core/World.h"

namespace tether {

void SceneLoader::LoadScene(const SceneRef& scene) { LoadScene(world_.assets().Json(scene.file), scene.file.string()); }

void SceneLoader::LoadScene(const nlohmann::json& j, const std::string& file) {
  SceneBuilder builder(world_, file);
  for (const auto& [key, value] : j.items()) {
    if (key != "objects" && key.rfind("//", 0) != 0) builder.Fail("unknown key '" + key + "' (a scene has \"objects\")");
  }
  if (!j.contains("objects") || !j["objects"].is_array()) builder.Fail("a scene needs a list \"objects\"");
  std::vector<GameObject*> roots;
  for (const auto& o : j["objects"]) roots.push_back(builder.BuildObject(o, nullptr, ""));
  builder.ResolveReferences();
  // Nothing goes live until all objects are built and all references resolved, so a data error in
  // either step leaves no root of the scene adopted.
  for (GameObject* root : roots) {
    if (!root->IsDestroyed()) world_.Adopt(root);
  }
}

GameObject* SceneLoader::BuildTemplate(std::string_view name, GameObject* parent) {
  Assets& assets = world_.assets();
  // A template built before is built again from its plan; inside a recording (a template
  // that includes this one) from its JSON, so that the outer plan holds every step.
  const bool recordingOuter = SceneBuilder::IsRecording();
  if (!recordingOuter) {
    if (const TemplatePlan* plan = assets.TemplatePlanOf(name)) {
      return SceneBuilder::Replay(world_, *plan, parent, name);
    }
  }
  const nlohmann::json& j = assets.Template(name);
  SceneBuilder builder(world_, assets.TemplateFileName(name));
  auto& chain = SceneBuilder::TemplateChain();
  chain.emplace_back(name);
  struct Pop {
    std::vector<std::string>& chain;
    ~Pop() { chain.pop_back(); }
  } pop{chain};
  std::optional<SceneBuilder::Recording> recording;
  if (!recordingOuter) recording.emplace();
  GameObject* root = builder.BuildObject(j, parent, "");
  builder.ResolveReferences();
  if (recording) {
    if (std::shared_ptr<const TemplatePlan> plan = recording->Finish()) assets.KeepTemplatePlan(name, std::move(plan));
  }
  return root;
}

void SceneLoader::CheckTemplate(std::string_view name) {
  const Assets& assets = world_.assets();
  // The mark is set before the probe is built, so when a refers to b and b to a, the second check
  // of a returns here instead of recursing forever.
  if (!assets.MarkTemplateChecked(name)) return;  // checked, or being checked further up (cycles)
  // A probe is a build of its own: a template may spawn copies of the one that refers to it.
  std::vector<std::string> outerChain;
  std::swap(outerChain, SceneBuilder::TemplateChain());
  try {
    GameObject* probe = BuildTemplate(name, nullptr);
    world_.DiscardUnadopted(probe);
  } catch (...) {
    std::swap(outerChain, SceneBuilder::TemplateChain());
    // Removes the mark, so that a later check builds the template again and reports the error
    // again instead of passing it as checked.
    assets.ForgetTemplateCheck(name);
    throw;
  }
  std::swap(outerChain, SceneBuilder::TemplateChain());
}

}  // namespace tether
