#pragma once
// Finds sound recipes by asset name (<assets>/sounds/<name>.json), renders each one once and
// keeps the clip for as long as the bank lives, so clip pointers stay valid for the backends.
// With a cache directory, a sound rendered by an earlier run of the same program from the same
// recipe is read from there instead (SoundCache), and the music plays from its cache file.
//
// The game makes every clip ahead of time on worker threads (RenderInBackground, at start: read
// from the cache, else rendered); a frame then asks with TryGet, which never waits: a sound still
// being made is played a little late instead of stalling the frame. Get makes it on the calling
// thread (tools, tests).
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/SoundCache.h"

namespace tether {

class SoundBank {
 public:
  /// `assetsDir` is the root of the data files; recipes are read from its "sounds" folder.
  /// Rendered clips are kept in `cacheDir` (none: every clip is rendered), marked with
  /// `program` (the renderer's identity, this program's build id by default).
  explicit SoundBank(std::filesystem::path assetsDir, std::filesystem::path cacheDir = {},
                     std::string program = SoundCache::ProgramBuildId());
  ~SoundBank();
  SoundBank(const SoundBank&) = delete;
  SoundBank& operator=(const SoundBank&) = delete;

  /// The clip called `name`, rendered on first use (or waited for, while a worker renders it);
  /// never nullptr. Throws std::runtime_error naming the sound (and the file and field, for a
  /// bad recipe) when it cannot be made.
  const AudioClip* Get(std::string_view name);
  /// What a frame asks: the clip when it is ready, nullptr while a worker still renders it.
  /// A sound no worker has queued is rendered now, as Get does. Throws as Get does.
  const AudioClip* TryGet(std::string_view name);
  /// True when a recipe file of that name exists (no rendering): lets loaders check references.
  bool Has(std::string_view name) const;
  /// Names of every recipe in the folder, sorted.
  std::vector<std::string> Names() const;
  /// Renders every recipe now, so that no frame later pays for it (music takes a moment).
  void PreloadAll();
  /// Starts rendering every recipe on `workers` threads (0: one fewer than the cores, at most
  /// four), the longest (the music) first. Returns at once.
  void RenderInBackground(int workers = 0);
  /// While held, the workers make only the clips the cache holds and leave the rendering of the
  /// others until it is let go (the game holds it until its first frame is shown, so that a
  /// first start does not slow the window's opening). A Get of a clip left for later makes it
  /// on the calling thread.
  void HoldRendering(bool hold);
  /// Lets the rendering go and waits until the workers are done (tools, tests).
  void WaitForBackground();
  /// Times a Get waited for a worker.
  int waits() const { return waits_; }
  /// Recipes synthesised so far (the others came from the cache).
  int renders() const { return renders_; }

  std::filesystem::path RecipePath(std::string_view name) const;

 private:
  struct Entry {
    bool queued = false;  // a worker will render it
    bool ready = false;
    std::unique_ptr<AudioClip> clip;
    std::string error;    // non-empty: the recipe could not be made
  };
  AudioClip Render(const std::string& name) const;
  std::optional<AudioClip> Make(const std::string& name, bool mayRender) const;
  const AudioClip* Finish(Entry& entry, std::string_view name);
  void Work();

  std::filesystem::path soundsDir_;
  SoundCache cache_;
  mutable std::atomic<int> renders_ = 0;  // counted by Render, on any thread
  mutable std::mutex mutex_;
  std::condition_variable rendered_;
  std::condition_variable released_;  // the hold let go, or the bank going
  std::map<std::string, Entry, std::less<>> clips_;
  std::vector<std::string> queue_;  // names left for the workers, taken from the back
  std::vector<std::string> held_;   // names not in the cache, left while rendering is held
  bool holding_ = false;
  std::vector<std::thread> workers_;
  bool stopping_ = false;
  int waits_ = 0;
};

}  // namespace tether
