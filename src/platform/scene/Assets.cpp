/*
 * Turns names into data files under the root and keeps what was parsed. The constructor reads and
 * checks project.json, so bad settings surface there as a DataError. Scenes are resolved against
 * its list, and templates come from memory first, then from files. File reads go through Json,
 * whose cache owns the parsed bodies that the template lookup points into. The const lookups fill
 * mutable maps, so they are not pure reads.
 */
#include "platform/scene/Assets.h"

#include <algorithm>
#include <charconv>

#include "platform/core/FileRead.h"
#include "platform/scene/DataError.h"
#include "platform/scene/TemplatePlan.h"

namespace tether {

namespace fs = std::filesystem;

namespace {
// The largest level is a few hundred kilobytes; a data file far beyond that is not one.
constexpr std::size_t kMaxDataFileBytes = 64 * 1024 * 1024;
}  // namespace

int ProjectSettings::LayerIndex(std::string_view name) const {
  for (std::size_t i = 0; i < layers.size(); ++i) {
    if (layers[i] == name) return static_cast<int>(i);
  }
  return -1;
}

bool ProjectSettings::HasTag(std::string_view tag) const {
  return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

Assets::Assets(fs::path root) : root_(std::move(root)) {
  if (!root_.empty()) LoadProject();
}

void Assets::LoadProject() {
  const fs::path file = root_ / "project.json";
  const nlohmann::json& j = Json(file);
  DataLocation where{file.string(), "", "", ""};
  // Replaces a default list only when the key is present; an empty list in the file leaves the
  // setting empty. The presence check comes first because indexing a const JSON object with a
  // missing key is undefined.
  auto strings = [&](const char* key, std::vector<std::string>& out) {
    if (!j.contains(key)) return;
    where.field = key;
    if (!j[key].is_array()) throw DataError(where, "expected a list of names");
    out.clear();
    for (const auto& e : j[key]) {
      if (!e.is_string()) throw DataError(where, "expected a list of names");
      out.push_back(e.get<std::string>());
    }
  };
  // Unknown keys are refused before any value is read, so a misspelt "minAspct" is reported
  // instead of quietly leaving the default in force.
  for (const auto& [key, value] : j.items()) {
    if (key.rfind("//", 0) == 0) continue;  // a comment
    // "ads" belongs to the advertising service, which reads and checks it (AdSettings).
    if (key != "layers" && key != "tags" && key != "scenes" && key != "fixedDeltaTime" && key != "minAspect" &&
        key != "maxAspect" && key != "ads") {
      throw DataError({file.string(), "", "", key}, "unknown setting");
    }
  }
  strings("layers", project_.layers);
  strings("tags", project_.tags);
  strings("scenes", project_.scenes);
  // Keeps layer numbers within 0..31.
  if (project_.layers.size() > 32) throw DataError({file.string(), "", "", "layers"}, "at most 32 layers");
  if (j.contains("fixedDeltaTime")) {
    // The type is tested first because get<float> on a non-number throws the JSON library's own
    // exception, which would not name the file and field as DataError does.
    if (!j["fixedDeltaTime"].is_number() || j["fixedDeltaTime"].get<float>() <= 0) {
      throw DataError({file.string(), "", "", "fixedDeltaTime"}, "expected a positive number of seconds");
    }
    project_.fixedDeltaTime = j["fixedDeltaTime"].get<float>();
  }
  for (auto [key, out] : {std::pair{"minAspect", &project_.minAspect}, std::pair{"maxAspect", &project_.maxAspect}}) {
    if (!j.contains(key)) continue;
    // Both bounds are exclusive: a value of exactly 0.1 or 10 is refused.
    if (!j[key].is_number() || !(j[key].get<float>() > 0.1f && j[key].get<float>() < 10.0f)) {
      throw DataError({file.string(), "", "", key}, "expected a width / height ratio between 0.1 and 10");
    }
    *out = j[key].get<float>();
  }
  // Compared after both keys are read, so that defaults count too: a file that sets only maxAspect
  // to 1.2 fails against the default minAspect of 4/3.
  if (project_.minAspect > project_.maxAspect) {
    throw DataError({file.string(), "", "", "maxAspect"}, "is narrower than minAspect");
  }
}

std::string Assets::SceneName(int index) const {
  return index >= 0 && index < static_cast<int>(project_.scenes.size()) ? project_.scenes[static_cast<std::size_t>(index)] : "";
}

// Tries a build number, then a listed name, then a .json path. Only the name or path is resolved;
// whether the file exists is left to HasScene or to the read.
SceneRef Assets::ResolveScene(std::string_view which) const {
  const DataLocation where{(root_ / "project.json").string(), "", "", "scenes"};
  int index = -1;
  const auto [end, ec] = std::from_chars(which.data(), which.data() + which.size(), index);
  // The whole text must be a number: "3" is build number 3, while "3boss" stops after the digit
  // and goes on to the name search. A listed scene whose name is all digits is therefore taken as
  // a number. A value too large for int also falls through to the names.
  if (ec == std::errc() && end == which.data() + which.size()) {
    if (index < 0 || index >= static_cast<int>(project_.scenes.size())) {
      throw DataError(where, "no scene with build number " + std::string(which));
    }
    const std::string name = project_.scenes[static_cast<std::size_t>(index)];
    return {index, name, root_ / "scenes" / (name + ".json")};
  }
  const auto named = std::find(project_.scenes.begin(), project_.scenes.end(), which);
  if (named != project_.scenes.end()) {
    return {static_cast<int>(named - project_.scenes.begin()), std::string(which), root_ / "scenes" / (std::string(which) + ".json")};
  }
  // The path is used as given, not joined to the root. For "mods/level03.json" the stem "level03"
  // is looked up in the list to find the build number.
  const fs::path path(which);
  if (path.extension() == ".json") {
    // A file outside the list keeps the build number of a listed scene of the same name.
    const std::string stem = path.stem().string();
    const auto listed = std::find(project_.scenes.begin(), project_.scenes.end(), stem);
    const int i = listed == project_.scenes.end() ? -1 : static_cast<int>(listed - project_.scenes.begin());
    return {i, stem, path};
  }
  throw DataError(where, "no scene named '" + std::string(which) + "'");
}

bool Assets::HasScene(std::string_view which) const {
  try {
    // With an error code, a file system failure counts as "not there" instead of throwing; an
    // unresolvable name arrives as the DataError caught below.
    std::error_code ec;
    return fs::is_regular_file(ResolveScene(which).file, ec);
  } catch (const DataError&) {
    return false;
  }
}

// The returned reference stays valid while this object lives, as map entries do not move and none
// are erased. A file changed on disk after its first read is therefore not noticed. Failures throw
// before anything is stored, so the next call reads the file again.
const nlohmann::json& Assets::Json(const fs::path& file) const {
  // Normalising is purely textual: "scenes/../project.json" and "project.json" share an entry, but
  // a symbolic link and its target do not.
  const std::string key = file.lexically_normal().string();
  if (auto it = cache_.find(key); it != cache_.end()) return it->second;
  const FileRead read = ReadRegularFile(file, kMaxDataFileBytes);
  if (!read.bytes) throw DataError({file.string(), "", "", ""}, "cannot read the file: " + read.Describe());
  // The last argument turns parse exceptions off; bad text yields a discarded value, which is
  // reported below as a DataError naming the file.
  nlohmann::json j = nlohmann::json::parse(read.bytes->begin(), read.bytes->end(), nullptr, false);
  if (j.is_discarded()) throw DataError({file.string(), "", "", ""}, "not valid JSON");
  if (!j.is_object()) throw DataError({file.string(), "", "", ""}, "expected a JSON object at the top");
  return cache_.emplace(key, std::move(j)).first->second;
}

fs::path Assets::TemplateFile(std::string_view name) const { return root_ / "templates" / (std::string(name) + ".json"); }

std::string Assets::TemplateFileName(std::string_view name) const {
  if (auto it = readTemplates_.find(name); it != readTemplates_.end()) return it->second.file;
  return TemplateFile(name).string();
}

bool Assets::HasTemplate(std::string_view name) const {
  if (inMemoryTemplates_.count(name) || readTemplates_.count(name)) return true;
  // The name becomes part of a path, so a slash or ".." is refused to keep the lookup inside
  // templates/.
  if (root_.empty() || name.empty() || name.find('/') != std::string_view::npos || name.find("..") != std::string_view::npos) {
    return false;
  }
  return fs::is_regular_file(TemplateFile(name));
}

const nlohmann::json& Assets::Template(std::string_view name) const {
  // In-memory templates come first, so one registered with AddTemplate hides a file of the same
  // name even after that file was read.
  if (auto it = inMemoryTemplates_.find(name); it != inMemoryTemplates_.end()) return it->second;
  if (auto it = readTemplates_.find(name); it != readTemplates_.end()) return *it->second.body;
  if (!HasTemplate(name)) throw DataError({std::string(name), "", "", ""}, "no template with this name");
  const fs::path file = TemplateFile(name);
  const nlohmann::json& body = Json(file);
  // Stores a pointer into cache_ rather than a copy, which relies on Json never dropping an entry.
  readTemplates_.emplace(std::string(name), ReadTemplate{&body, file.string()});
  return body;
}

void Assets::AddTemplate(std::string name, nlohmann::json body) {
  // Has to come before the next line, which moves `name` away. A plan recorded from the old body
  // would otherwise be used to build copies of the new one.
  plans_.erase(name);  // of the body it replaces
  inMemoryTemplates_[std::move(name)] = std::move(body);
}

// The pointer is borrowed from the stored shared_ptr: a later KeepTemplatePlan or AddTemplate for
// the same name gives up that hold.
const TemplatePlan* Assets::TemplatePlanOf(std::string_view name) const {
  auto it = plans_.find(name);
  return it != plans_.end() ? it->second.get() : nullptr;
}

void Assets::KeepTemplatePlan(std::string_view name, std::shared_ptr<const TemplatePlan> plan) const {
  plans_.insert_or_assign(std::string(name), std::move(plan));
}

bool Assets::HasSound(std::string_view name) const {
  if (root_.empty() || name.empty() || name.find('/') != std::string_view::npos || name.find("..") != std::string_view::npos) {
    return false;
  }
  return fs::is_regular_file(root_ / "sounds" / (std::string(name) + ".json"));
}

fs::path Assets::Locate(const fs::path& executable) {
  std::error_code ec;
  // Symbolic links are resolved, so a link to the binary leads to the real directory. For
  // /opt/game/bin/play the places tried are /opt/game/bin/assets, /opt/game/share/tetherline and
  // then the path fixed at build time.
  const fs::path exeDir = fs::weakly_canonical(executable, ec).parent_path();
  const fs::path candidates[] = {exeDir / "assets", exeDir.parent_path() / "share" / "tetherline",
                                 fs::path(TETHER_INSTALL_ASSETS)};
  for (const auto& c : candidates) {
    if (fs::is_regular_file(c / "project.json", ec)) return c;
  }
  // Returned although no project.json was found there; constructing Assets with it then throws a
  // DataError naming the file expected beside the binary.
  return exeDir / "assets";
}

}  // namespace tether
