#pragma once
// Rendered sounds kept on disk (the user's cache directory), so that a start reads them instead
// of synthesising them again. A file holds what it was made from, the recipe's bytes and the
// build id of the program that rendered it, and is used only when both match exactly: a changed
// recipe or a rebuilt synthesiser renders afresh and replaces the file. A long clip (the music)
// is not read in: it plays from the file (ClipStream).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace tether {

class SoundCache {
 public:
  /// Clips at least this long stay in their file and stream as they play.
  static constexpr double kStreamSeconds = 4.0;

  /// `program` tells the renderer apart (ProgramBuildId()); an empty one keeps nothing.
  SoundCache(std::filesystem::path dir, std::string program);

  /// The build id of the running program (its GNU build-id note, hex), empty when it has none.
  static const std::string& ProgramBuildId();

  bool enabled() const { return !dir_.empty() && !program_.empty(); }
  std::filesystem::path PathOf(std::string_view name) const;
  /// The clip `name` rendered from exactly `recipe` by this program, if the cache holds it.
  /// A file that is damaged, another version's or another recipe's gives nullopt.
  std::optional<AudioClip> Load(std::string_view name, const std::vector<std::uint8_t>& recipe) const;
  /// Writes a compact `clip` made from `recipe` (a whole new file in place of the old, never a
  /// half-written one). False when it cannot be written: the game goes on without the cache.
  bool Store(const AudioClip& clip, const std::vector<std::uint8_t>& recipe) const;

 private:
  std::filesystem::path dir_;
  std::string program_;
};

}  // namespace tether
