#pragma once
// The samples of a long clip (the music) left in a file and read as they play, instead of held
// in memory: the OpenAL backend feeds a voice a few short buffers ahead of where it plays.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>

namespace tether {

class ClipStream {
 public:
  /// `frames` mono 16-bit samples (this machine's byte order) at byte `offset` of `path`;
  /// nullptr when the file cannot be opened or is shorter than that.
  static std::shared_ptr<const ClipStream> Open(const std::filesystem::path& path, std::uint64_t offset,
                                                std::size_t frames);
  ~ClipStream();
  ClipStream(const ClipStream&) = delete;
  ClipStream& operator=(const ClipStream&) = delete;

  std::size_t frames() const { return frames_; }
  /// Copies samples [first, first + count) into `out` (which holds `count`), from any thread;
  /// allocates nothing. Past the end is silence. What the file cannot give (it shrank, a read
  /// error) is silence too, and the result is false.
  bool Read(std::size_t first, std::size_t count, std::int16_t* out) const;

 private:
  ClipStream(int fd, std::uint64_t offset, std::size_t frames) : fd_(fd), offset_(offset), frames_(frames) {}

  int fd_;
  std::uint64_t offset_;
  std::size_t frames_;
};

}  // namespace tether
