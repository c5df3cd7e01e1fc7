#include "platform/scene/SceneLoader.h"


#include "platform/scene/Assets.h"
#include "platform/scene/DataError.h"
#include "platform/scene/SceneBuilder.h"
#include "platform/core/World.h"

namespace tether {

void SceneLoader::LoadScene(const SceneRef& scene) {
  const nlohmann::json& j = world_.assets().Json(scene.file);
  SceneBuilder builder(world_, scene.file.string());
  for (const auto& [key, value] : j.items()) {
    if (key != "objects" && key.rfind("//", 0) != 0) builder.Fail("unknown key '" + key + "' (a scene has \"objects\")");
  }
  if (!j.contains("objects") || !j["objects"].is_array()) builder.Fail("a scene needs a list \"objects\"");
  std::vector<GameObject*> roots;
  for (const auto& o : j["objects"]) roots.push_back(builder.BuildObject(o, nullptr, ""));
  builder.ResolveReferences();
  for (GameObject* root : roots) {
    if (!root->IsDestroyed()) world_.Adopt(root);
  }
}

GameObject* SceneLoader::BuildTemplate(std::string_view name, GameObject* parent) {
  Assets& assets = world_.assets();
  const nlohmann::json& j = assets.Template(name);
  SceneBuilder builder(world_, assets.TemplateFile(name).string());
  GameObject* root = builder.BuildObject(j, parent, "");
  builder.ResolveReferences();
  return root;
}

void SceneLoader::CheckTemplate(std::string_view name) {
  const Assets& assets = world_.assets();
  if (!assets.MarkTemplateChecked(name)) return;  // checked, or being checked further up (cycles)
  try {
    GameObject* probe = BuildTemplate(name, nullptr);
    world_.DiscardUnadopted(probe);
  } catch (...) {
    assets.ForgetTemplateCheck(name);
    throw;
  }
}

}  // namespace tether
