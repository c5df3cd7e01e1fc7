#include "platform/audio/SoundBank.h"

#include <algorithm>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/audio/SoundSynth.h"
#include "platform/core/FileRead.h"

namespace tether {

namespace {

// Asset names are plain file stems; anything else could reach outside the sounds folder.
bool IsPlainName(std::string_view name) {
  return !name.empty() && name.find_first_of("/\\") == std::string_view::npos && name != "." &&
         name != "..";
}

}  // namespace

SoundBank::SoundBank(std::filesystem::path assetsDir) : soundsDir_(std::move(assetsDir) / "sounds") {}

std::filesystem::path SoundBank::RecipePath(std::string_view name) const {
  return soundsDir_ / (std::string(name) + ".json");
}

bool SoundBank::Has(std::string_view name) const {
  std::error_code ec;
  return IsPlainName(name) && std::filesystem::is_regular_file(RecipePath(name), ec);
}

std::vector<std::string> SoundBank::Names() const {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(soundsDir_, ec)) {
    if (entry.is_regular_file() && entry.path().extension() == ".json") {
      names.push_back(entry.path().stem().string());
    }
  }
  std::sort(names.begin(), names.end());
  return names;
}

const AudioClip* SoundBank::Get(std::string_view name) {
  if (auto it = clips_.find(name); it != clips_.end()) return it->second.get();
  if (!Has(name)) {
    throw std::runtime_error("unknown sound '" + std::string(name) + "': there is no recipe " +
                             RecipePath(IsPlainName(name) ? name : "?").string());
  }
  const std::filesystem::path path = RecipePath(name);
  const FileRead read = ReadRegularFile(path);
  if (!read.bytes) throw std::runtime_error(path.string() + ": cannot be read: " + read.Describe());
  nlohmann::json recipe;
  try {
    recipe = nlohmann::json::parse(read.bytes->begin(), read.bytes->end());
  } catch (const nlohmann::json::parse_error& e) {
    throw std::runtime_error(path.string() + ": not valid JSON: " + e.what());
  }
  try {
    auto clip = std::make_unique<AudioClip>(SynthesizeClip(recipe, std::string(name)));
    return clips_.emplace(std::string(name), std::move(clip)).first->second.get();
  } catch (const std::runtime_error& e) {
    throw std::runtime_error(path.string() + ": " + e.what());
  }
}

void SoundBank::PreloadAll() {
  for (const std::string& name : Names()) Get(name);
}

}  // namespace tether
