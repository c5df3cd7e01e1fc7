#pragma once
// The best run of one level, kept in the data directory beside the save file as
// "BestRun-<scene>.dat" and replaced whole, crash-safely.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "progress/RunRecording.h"

namespace tether {

class BestRunFile {
 public:
  /// The file of the scene named `sceneName`; nullopt when the name holds anything but
  /// letters, digits, '_' and '-' (it becomes part of a file name) or is empty.
  static std::optional<BestRunFile> For(const std::filesystem::path& directory, std::string_view sceneName);

  /// The hash a recording keeps of the level file it was played on; nullopt when the file
  /// cannot be read (a scene built in memory): no run is kept then.
  static std::optional<std::uint64_t> HashOfLevel(const std::filesystem::path& sceneFile);

  enum class Status {
    Loaded,      // a recording, perhaps of an older level file (compare its levelHash)
    Missing,     // none kept yet
    Unusable,    // there, but not a recording (damaged, cut short, not a regular file)
    CannotOpen,  // there but not readable (no permission, an I/O error): leave it alone
  };
  struct ReadResult {
    Status status = Status::Missing;
    std::optional<RunRecording> recording;
    std::string problem;  // why it is not Loaded, for the log
  };
  ReadResult Read() const;
  /// Replaces the file so that a crash mid-write leaves the old or the new run, and waits until
  /// it is on disk. Never throws.
  bool Save(const RunRecording& recording) const;
  /// As Save, on the shared writer thread: the frame that finishes a level does not wait for the
  /// disk. Reads see the new run at once; a failure is logged. Never throws.
  void SaveInBackground(const RunRecording& recording) const;
  /// Deletes the file (a run of an older level file), after any write of it still pending; true
  /// when it is gone.
  bool Remove() const;

  const std::filesystem::path& Path() const { return path; }

 private:
  explicit BestRunFile(std::filesystem::path path) : path(std::move(path)) {}
  std::filesystem::path path;
};

}  // namespace tether
