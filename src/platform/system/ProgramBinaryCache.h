#pragma once
// Linked GPU programs kept between starts. A driver that hands out a program's binary gets it
// back at the next start instead of compiling the sources again: that spares the start the
// compiler's time and what its first use keeps in memory for the rest of the run (7 MiB with
// Mesa). A binary is filed under a key that names the driver and holds the sources, so a new
// driver or a changed shader simply finds nothing. A file of another key, a cut one or one whose
// bytes do not match their checksum is never used; one the driver refuses is forgotten, and the
// program compiled instead is kept in its place.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tether {

class ProgramBinaryCache {
 public:
  struct Binary {
    std::uint32_t format = 0;  ///< the driver's name for the binary's format
    std::vector<std::uint8_t> bytes;
  };

  /// Binaries kept in `folder` (made on the first Keep); with none, nothing is kept or found.
  explicit ProgramBinaryCache(std::filesystem::path folder = {}) : folder_(std::move(folder)) {}

  bool enabled() const { return !folder_.empty(); }
  /// The binary kept under `key`; nullopt when there is none or its file is not sound.
  std::optional<Binary> Find(std::string_view key) const;
  /// Keeps `binary` under `key`, replacing what is there at once (a reader never sees half a
  /// file). False when it cannot be written (nothing is lost: the next start compiles).
  bool Keep(std::string_view key, const Binary& binary) const;
  /// Removes what is kept under `key` (a binary the driver refused).
  void Forget(std::string_view key) const;
  /// Where the binary of `key` is kept.
  std::filesystem::path FileOf(std::string_view key) const;

  /// Largest binary kept or read.
  static constexpr std::size_t kMaxBytes = 16u << 20;

 private:
  std::filesystem::path folder_;
};

}  // namespace tether
