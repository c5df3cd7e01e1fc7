#pragma once
// A picture painted once and kept in a file for the next starts: the texels of a texture's top
// rows (the rest is transparent), read back in bands while a backend uploads them, so that no
// whole copy is held beside the driver's. The file names its maker (a key: the painter's
// build-id) and the picture's shape; a file of another key or shape, a short one, or one whose
// texels do not match their checksum is never used: the caller paints instead.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace tether {

class AtlasCache {
 public:
  struct Shape {
    int width = 0, height = 0;  ///< the texture, texels
    int rows = 0;               ///< rows from the top kept in the file; those below are transparent
  };

  /// The cache at `file` when it holds a picture made by `key` of `shape`; null otherwise.
  static std::unique_ptr<AtlasCache> Open(const std::filesystem::path& file, std::string_view key, Shape shape);
  /// Keeps `shape.rows` × `shape.width` RGBA8 `texels` at `file` for the next start (its folder
  /// made), replacing what is there at once: a reader never sees half a file. False on failure.
  static bool Write(const std::filesystem::path& file, std::string_view key, Shape shape, const std::uint8_t* texels);

  ~AtlasCache();
  AtlasCache(const AtlasCache&) = delete;
  AtlasCache& operator=(const AtlasCache&) = delete;

  /// Rows [first, first + count) of the texture into `out` (count × width × 4 bytes). Bands are
  /// read in order from row 0 (a read from row 0 starts again); the band that ends the kept
  /// rows checks their checksum. False when the file cannot be read or went bad (it is then
  /// removed, so that the next start paints and keeps a sound one).
  bool ReadRows(int first, int count, std::uint8_t* out);
  const Shape& shape() const { return shape_; }

 private:
  AtlasCache(std::filesystem::path file, std::string key, Shape shape) noexcept;
  bool Reopen();
  bool Fail();

  std::filesystem::path file_;
  std::string key_;
  Shape shape_;
  int fd_ = -1;
  std::uint64_t expected_ = 0;  // checksum of the kept rows, from the file's header
  std::uint64_t sum_ = 0;       // of the rows read so far
  int nextRow_ = 0;
};

}  // namespace tether
