#pragma once
// The game's data files under one root: project settings (layers, tags, scene list, physics
// step), scenes, templates and sound recipes. Parsed JSON is cached; a file that does not
// parse is a DataError naming it.
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace tether {

struct TemplatePlan;

struct ProjectSettings {
  std::vector<std::string> layers{"Default"};  ///< index = layer number (0..31)
  std::vector<std::string> tags{"Untagged"};
  std::vector<std::string> scenes;             ///< build order: 0 is the main menu
  float fixedDeltaTime = 0.02f;                ///< physics step length at start, seconds
  float minAspect = 4.0f / 3.0f;               ///< narrowest view (width / height) before letterboxing
  float maxAspect = 21.0f / 9.0f;              ///< widest view before pillarboxing

  int LayerIndex(std::string_view name) const;  ///< -1 when unknown
  bool HasTag(std::string_view tag) const;
};

/// A scene to load: its build number (-1 for a file outside the list), name and file.
struct SceneRef {
  int index = -1;
  std::string name;
  std::filesystem::path file;
};

class Assets {
 public:
  /// `root` holds project.json, scenes/, templates/ and sounds/. An empty root gives the
  /// built-in defaults and no files (unit tests).
  explicit Assets(std::filesystem::path root);

  const std::filesystem::path& root() const { return root_; }
  const ProjectSettings& project() const { return project_; }
  ProjectSettings& mutableProject() { return project_; }

  /// By build number ("3"), by name ("level03") or by path to a .json file.
  SceneRef ResolveScene(std::string_view nameIndexOrPath) const;
  std::string SceneName(int index) const;
  /// True when ResolveScene would find it (a listed scene whose file is there, or a .json path).
  bool HasScene(std::string_view nameIndexOrPath) const;

  const nlohmann::json& Json(const std::filesystem::path& file) const;
  bool HasTemplate(std::string_view name) const;
  /// A template's description, read from its file once; later calls (every spawn) find it by name
  /// without touching the file system.
  const nlohmann::json& Template(std::string_view name) const;
  std::filesystem::path TemplateFile(std::string_view name) const;
  /// TemplateFile as a string, as error messages name it (kept for templates already read).
  std::string TemplateFileName(std::string_view name) const;
  bool HasSound(std::string_view name) const;

  /// Registers an in-memory template (tests, tools).
  void AddTemplate(std::string name, nlohmann::json body);
  /// How a template's first build went, step by step, for its later copies; null before that.
  const TemplatePlan* TemplatePlanOf(std::string_view name) const;
  void KeepTemplatePlan(std::string_view name, std::shared_ptr<const TemplatePlan> plan) const;

  /// Templates are checked once per asset set: true the first time a name is marked.
  bool MarkTemplateChecked(std::string_view name) const { return checkedTemplates_.emplace(name).second; }
  void ForgetTemplateCheck(std::string_view name) const { checkedTemplates_.erase(std::string(name)); }

  /// Finds the assets beside the binary, under the install prefix, or in the source tree.
  static std::filesystem::path Locate(const std::filesystem::path& executable);

 private:
  void LoadProject();
  std::filesystem::path root_;
  ProjectSettings project_;
  mutable std::map<std::string, nlohmann::json, std::less<>> cache_;
  struct ReadTemplate {
    const nlohmann::json* body;  // in cache_
    std::string file;
  };
  mutable std::map<std::string, ReadTemplate, std::less<>> readTemplates_;  // by template name
  std::map<std::string, nlohmann::json, std::less<>> inMemoryTemplates_;
  mutable std::set<std::string, std::less<>> checkedTemplates_;
  mutable std::map<std::string, std::shared_ptr<const TemplatePlan>, std::less<>> plans_;  // by template name
};

}  // namespace tether
