#pragma once
// Finds sound recipes by asset name (<assets>/sounds/<name>.json), renders each one once and
// keeps the clip for as long as the bank lives, so clip pointers stay valid for the backends.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace tether {

class SoundBank {
 public:
  /// `assetsDir` is the root of the data files; recipes are read from its "sounds" folder.
  explicit SoundBank(std::filesystem::path assetsDir);

  /// The clip called `name`, rendered on first use; never nullptr. Throws std::runtime_error
  /// naming the sound (and the file and field, for a bad recipe) when it cannot be made.
  const AudioClip* Get(std::string_view name);
  /// True when a recipe file of that name exists (no rendering): lets loaders check references.
  bool Has(std::string_view name) const;
  /// Names of every recipe in the folder, sorted.
  std::vector<std::string> Names() const;
  /// Renders every recipe now, so that no frame later pays for it (music takes a moment).
  void PreloadAll();

  std::filesystem::path RecipePath(std::string_view name) const;

 private:
  std::filesystem::path soundsDir_;
  std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> clips_;
};

}  // namespace tether
