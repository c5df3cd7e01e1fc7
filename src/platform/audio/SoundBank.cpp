#include "platform/audio/SoundBank.h"

#ifdef __linux__
#include <sys/resource.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <optional>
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

SoundBank::SoundBank(std::filesystem::path assetsDir, std::filesystem::path cacheDir, std::string program)
    : soundsDir_(std::move(assetsDir) / "sounds"), cache_(std::move(cacheDir), std::move(program)) {}

SoundBank::~SoundBank() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    queue_.clear();
    held_.clear();
  }
  released_.notify_all();
  for (std::thread& t : workers_) t.join();
}

void SoundBank::HoldRendering(bool hold) {
  {
    std::lock_guard lock(mutex_);
    holding_ = hold;
  }
  released_.notify_all();
}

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

AudioClip SoundBank::Render(const std::string& name) const { return *Make(name, true); }

// Reads one recipe and takes its clip from the cache, else renders it (and keeps it there) or,
// unless `mayRender`, gives nullopt; throws std::runtime_error naming the file.
std::optional<AudioClip> SoundBank::Make(const std::string& name, bool mayRender) const {
  if (!Has(name)) {
    throw std::runtime_error("unknown sound '" + name + "': there is no recipe " +
                             RecipePath(IsPlainName(name) ? name : "?").string());
  }
  const std::filesystem::path path = RecipePath(name);
  const FileRead read = ReadRegularFile(path);
  if (!read.bytes) throw std::runtime_error(path.string() + ": cannot be read: " + read.Describe());
  if (std::optional<AudioClip> cached = cache_.Load(name, *read.bytes)) return cached;
  if (!mayRender) return std::nullopt;
  nlohmann::json recipe;
  try {
    recipe = nlohmann::json::parse(read.bytes->begin(), read.bytes->end());
  } catch (const nlohmann::json::parse_error& e) {
    throw std::runtime_error(path.string() + ": not valid JSON: " + e.what());
  }
  AudioClip clip;
  try {
    clip = SynthesizeClip(recipe, name);
  } catch (const std::runtime_error& e) {
    throw std::runtime_error(path.string() + ": " + e.what());
  }
  ++renders_;
  clip.Compact();  // kept as 16 bits, as every backend plays it
  // Kept for the next run; a long clip then plays from that file rather than from memory.
  if (cache_.Store(clip, *read.bytes) && clip.Length() >= SoundCache::kStreamSeconds) {
    if (std::optional<AudioClip> streamed = cache_.Load(name, *read.bytes)) return streamed;
  }
  return clip;
}

const AudioClip* SoundBank::Finish(Entry& entry, std::string_view) {
  if (!entry.error.empty()) throw std::runtime_error(entry.error);
  return entry.clip.get();
}

const AudioClip* SoundBank::TryGet(std::string_view name) {
  {
    std::lock_guard lock(mutex_);
    if (auto it = clips_.find(name); it != clips_.end()) {
      if (it->second.ready) return Finish(it->second, name);
      if (it->second.queued) return nullptr;
    }
  }
  return Get(name);
}

const AudioClip* SoundBank::Get(std::string_view name) {
  std::unique_lock lock(mutex_);
  auto it = clips_.find(name);
  // A clip a worker is making is waited for; one no worker holds (still in line, or put back
  // while rendering is held) is made here instead.
  bool waited = false;
  while (it != clips_.end() && !it->second.ready && it->second.queued) {
    if (std::erase(queue_, it->first) > 0 || std::erase(held_, it->first) > 0) {
      it->second.queued = false;
      break;
    }
    if (!waited) ++waits_;
    waited = true;
    rendered_.wait(lock);
  }
  if (it != clips_.end() && it->second.ready) return Finish(it->second, name);
  lock.unlock();
  Entry entry;
  try {
    entry.clip = std::make_unique<AudioClip>(Render(std::string(name)));
  } catch (const std::runtime_error& e) {
    entry.error = e.what();
  }
  entry.ready = true;
  lock.lock();
  it = clips_.try_emplace(std::string(name)).first;
  if (!it->second.ready) it->second = std::move(entry);  // a clip handed out before stays as it is
  return Finish(it->second, name);
}

void SoundBank::PreloadAll() {
  for (const std::string& name : Names()) Get(name);
}

void SoundBank::RenderInBackground(int workers) {
  std::vector<std::string> names = Names();
  // Music first: it takes longest. The queue is taken from the back.
  std::stable_partition(names.begin(), names.end(), [](const std::string& n) { return n.rfind("music", 0) != 0; });
  {
    std::lock_guard lock(mutex_);
    for (const std::string& n : names) {
      Entry& e = clips_[n];
      if (e.ready || e.queued) continue;
      e.queued = true;
      queue_.push_back(n);
    }
  }
  if (workers <= 0) {
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    workers = std::clamp(cores - 1, 1, 4);
  }
  for (int i = 0; i < workers; ++i) workers_.emplace_back([this] { Work(); });
}

void SoundBank::Work() {
  // Background work: while the game starts, the window, its GL context and the first frame go
  // first (a Linux thread has a niceness of its own; elsewhere the workers keep the usual one).
#ifdef __linux__
  setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10);
#endif
  for (;;) {
    std::string name;
    bool mayRender = false;
    {
      std::unique_lock lock(mutex_);
      for (;;) {
        if (stopping_) return;
        if (!queue_.empty()) break;
        if (held_.empty()) return;
        if (!holding_) {
          queue_.assign(held_.rbegin(), held_.rend());  // in the order they were taken
          held_.clear();
          break;
        }
        released_.wait(lock);
      }
      name = std::move(queue_.back());
      queue_.pop_back();
      mayRender = !holding_;
    }
    Entry done;
    try {
      std::optional<AudioClip> clip = Make(name, mayRender);
      if (!clip) {  // not in the cache, and rendering is held back
        {
          std::lock_guard lock(mutex_);
          (holding_ ? held_ : queue_).push_back(std::move(name));
        }
        rendered_.notify_all();  // a Get waiting for it makes it itself
        continue;
      }
      done.clip = std::make_unique<AudioClip>(std::move(*clip));
    } catch (const std::runtime_error& e) {
      done.error = e.what();
    }
    {
      std::lock_guard lock(mutex_);
      Entry& e = clips_[name];
      e.clip = std::move(done.clip);
      e.error = std::move(done.error);
      e.ready = true;
    }
    rendered_.notify_all();
  }
}

void SoundBank::WaitForBackground() {
  HoldRendering(false);
  for (std::thread& t : workers_) t.join();
  workers_.clear();
}

}  // namespace tether
