#pragma once
// Small components and a scratch asset folder shared by the runtime tests.
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/scene/Assets.h"
#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/core/World.h"

namespace tether::testing {

/// Appends "<name>:<hook>" to a shared journal for every hook it sees.
class Journal : public Component {
 public:
  static std::vector<std::string>& Lines() {
    static std::vector<std::string> lines;
    return lines;
  }
  std::string label = "j";
  void Awake() override { Lines().push_back(label + ":awake"); }
  void Start() override { Lines().push_back(label + ":start"); }
  void FixedUpdate() override { Lines().push_back(label + ":fixed"); }
  void Update() override { Lines().push_back(label + ":update"); }
  void LateUpdate() override { Lines().push_back(label + ":late"); }
  void OnDestroy() override { Lines().push_back(label + ":destroy"); }
};

/// A temporary asset root with a project file; scenes and templates are written on demand.
class ScratchAssets {
 public:
  ScratchAssets() {
    // A fresh directory of its own: test processes run side by side.
    std::string pattern = (std::filesystem::temp_directory_path() / "tether-assets-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary directory");
    root_ = pattern;
    std::filesystem::create_directories(root_ / "scenes");
    std::filesystem::create_directories(root_ / "templates");
    Write("project.json", {{"layers", {"Default", "Ground"}},
                           {"tags", {"Untagged", "Player", "hinge"}},
                           {"scenes", {"first", "second"}},
                           {"fixedDeltaTime", 0.02}});
  }
  ~ScratchAssets() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  void Write(const std::string& relative, const nlohmann::json& j) const {
    std::ofstream(root_ / relative) << j.dump(2);
  }
  void WriteText(const std::string& relative, const std::string& text) const { std::ofstream(root_ / relative) << text; }
  std::shared_ptr<Assets> Load() const { return std::make_shared<Assets>(root_); }
  const std::filesystem::path& root() const { return root_; }

 private:
  std::filesystem::path root_;
};

inline constexpr double kFrame = 1.0 / 60.0;

}  // namespace tether::testing
