// SDL2_ttf behind TextRasterizer: TTF_Init needs only SDL's core, so headless runs and tests
// rasterize the same glyphs as the windowed game.
#include "platform/render/TextRasterizer.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/scene/Assets.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace tether {

namespace fs = std::filesystem;

struct TextRasterizer::Impl {
  // SDL_ttf and FreeType are used by one thread at a time: the game's and the prefetch worker.
  std::mutex mutex;
  // Callers waiting for the mutex: the worker lets them in between two glyphs (a mutex is not
  // fair, and a worker that takes it straight back could keep a frame waiting for many).
  std::atomic<int> waiting{0};

  std::unique_lock<std::mutex> Lock() {
    ++waiting;
    std::unique_lock lock(mutex);
    --waiting;
    return lock;
  }
  bool initialised = false;
  bool warned = false;
  fs::path file;
  // One face for every pixel size, set to the size asked for before each use: a face per size
  // held its tables, its shaper and a cache of rendered glyphs each (about a megabyte a size).
  TTF_Font* font = nullptr;
  int fontSize = 0;
  // The font file mapped into memory while the face is open: FreeType reads its tables and
  // glyph outlines from there, not through a seek and a read call each (a tenth of a start).
  void* mapped = nullptr;
  std::size_t mappedBytes = 0;
  std::uint64_t onDemand = 0;  // glyphs RenderGlyph rasterized itself

  // Prefetching: glyphs asked for, taken from the back, and the ones made, by KeyOf.
  std::vector<std::pair<char32_t, int>> queue;
  std::unordered_map<std::uint64_t, GlyphMask> ready;
  std::condition_variable wake, idle;
  bool working = false;
  bool stopping = false;
  std::thread worker;

  ~Impl() {
    {
      std::lock_guard lock(mutex);
      stopping = true;
    }
    wake.notify_all();
    if (worker.joinable()) worker.join();
    CloseAll();
    if (initialised) TTF_Quit();
  }

  static std::uint64_t KeyOf(char32_t codePoint, int pixelSize) {
    return static_cast<std::uint64_t>(static_cast<std::uint32_t>(pixelSize)) << 32 | codePoint;
  }

  fs::path Locate() const {
    std::error_code ec;
    if (!file.empty() && fs::is_regular_file(file, ec)) return file;
    if (World::HasCurrent()) {
      const fs::path root = World::Current().assets().root();
      if (!root.empty() && fs::is_regular_file(root / "fonts" / "game.ttf", ec)) return root / "fonts" / "game.ttf";
    }
    const fs::path system = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    if (fs::is_regular_file(system, ec)) return system;
    return {};
  }

  void CloseAll() {
    if (font) TTF_CloseFont(font);
    font = nullptr;
    fontSize = 0;
    if (mapped) munmap(mapped, mappedBytes);
    mapped = nullptr;
    mappedBytes = 0;
  }

  // The face from the mapped file, or read through the file itself where it cannot be mapped.
  TTF_Font* Open(int size) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    if (fd >= 0 && fstat(fd, &st) == 0 && st.st_size > 0) {
      void* at = mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
      if (at != MAP_FAILED) {
        mapped = at;
        mappedBytes = static_cast<std::size_t>(st.st_size);
      }
    }
    if (fd >= 0) ::close(fd);  // the mapping stays
    if (mapped) {
      if (TTF_Font* f = TTF_OpenFontRW(SDL_RWFromConstMem(mapped, static_cast<int>(mappedBytes)), 1, size)) return f;
      munmap(mapped, mappedBytes);
      mapped = nullptr;
      mappedBytes = 0;
    }
    return TTF_OpenFont(file.string().c_str(), size);
  }

  // The font at a size, opened when it is not (never by the worker: `open` false). The mutex is held.
  TTF_Font* Font(int size, bool open = true) {
    if (!font) {
      if (!open) return nullptr;
      if (!initialised) {
        if (TTF_Init() != 0) {
          if (!warned) Log::Error(std::string("text: cannot start SDL_ttf: ") + TTF_GetError());
          warned = true;
          return nullptr;
        }
        initialised = true;
      }
      if (file.empty()) file = Locate();
      font = file.empty() ? nullptr : Open(size);
      if (!font) {
        if (!warned) Log::Error("text: no font found (looked for assets/fonts/game.ttf and the DejaVu fonts)");
        warned = true;
        return nullptr;
      }
      fontSize = size;
    }
    // The same metrics and glyphs as a face opened at that size (opening sets its size so too).
    if (size != fontSize) {
      if (TTF_SetFontSize(font, size) != 0) return nullptr;
      fontSize = size;
    }
    return font;
  }

  void Work() {
    std::unique_lock lock(mutex);
    for (;;) {
      wake.wait(lock, [&] { return stopping || !queue.empty(); });
      if (stopping) return;
      working = true;
      while (!queue.empty() && !stopping) {
        const auto [codePoint, size] = queue.back();
        queue.pop_back();
        const std::uint64_t key = KeyOf(codePoint, size);
        if (ready.count(key)) continue;
        TTF_Font* sized = Font(size, false);
        GlyphMask mask;
        if (sized && Rasterize(sized, codePoint, mask)) ready.emplace(key, std::move(mask));
        // The game's thread may want the font between two glyphs: it goes first.
        lock.unlock();
        while (waiting.load() > 0) std::this_thread::sleep_for(std::chrono::microseconds(50));
        lock.lock();
      }
      working = false;
      idle.notify_all();
    }
  }

  static bool Rasterize(TTF_Font* font, char32_t codePoint, GlyphMask& out);
};

TextRasterizer& TextRasterizer::Shared() {
  static TextRasterizer rasterizer;
  return rasterizer;
}

TextRasterizer::~TextRasterizer() { delete impl_; }

TextRasterizer::Impl* TextRasterizer::impl() {
  if (!impl_) impl_ = new Impl();
  return impl_;
}

void TextRasterizer::SetFontFile(fs::path file) {
  Impl* i = impl();
  auto lock = i->Lock();
  i->CloseAll();
  i->queue.clear();
  i->ready.clear();
  i->file = std::move(file);
  i->warned = false;
  ++fontGeneration_;
}

fs::path TextRasterizer::fontFile() const {
  if (!impl_) return {};
  auto lock = impl_->Lock();
  return impl_->file;
}

std::size_t TextRasterizer::openFonts() {
  auto lock = impl()->Lock();
  return impl()->font ? 1 : 0;
}

void TextRasterizer::Prefetch(const std::vector<std::pair<char32_t, int>>& glyphs) {
  Impl* i = impl();
  auto lock = i->Lock();
  std::unordered_map<std::uint64_t, GlyphMask> kept;
  std::unordered_set<std::uint64_t> asked;
  i->queue.clear();
  for (auto it = glyphs.begin(); it != glyphs.end(); ++it) {
    if (it->second <= 0 || !i->Font(it->second)) continue;
    const std::uint64_t key = Impl::KeyOf(it->first, it->second);
    if (!asked.insert(key).second) continue;
    if (auto done = i->ready.find(key); done != i->ready.end()) {
      kept.insert(i->ready.extract(done));
      continue;
    }
    i->queue.push_back(*it);
  }
  i->ready = std::move(kept);
  std::reverse(i->queue.begin(), i->queue.end());  // taken from the back: the first asked is the first made
  if (i->queue.empty()) return;
  if (!i->worker.joinable()) i->worker = std::thread([i] { i->Work(); });
  i->wake.notify_one();
}

void TextRasterizer::WaitForPrefetch() {
  Impl* i = impl();
  auto lock = i->Lock();
  i->idle.wait(lock, [&] { return i->queue.empty() && !i->working; });
}

std::uint64_t TextRasterizer::rasterizedOnDemand() {
  auto lock = impl()->Lock();
  return impl()->onDemand;
}

std::size_t TextRasterizer::prefetched() {
  auto lock = impl()->Lock();
  return impl()->ready.size();
}

bool TextRasterizer::Render(const std::string& utf8, int pixelSize, int wrapWidth, Align align, TextMask& out) {
  out = {};
  if (utf8.empty() || pixelSize <= 0) return false;
  auto lock = impl()->Lock();
  TTF_Font* font = impl()->Font(pixelSize);
  if (!font) return false;
  TTF_SetFontWrappedAlign(font, align == Align::Left     ? TTF_WRAPPED_ALIGN_LEFT
                                : align == Align::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                        : TTF_WRAPPED_ALIGN_CENTER);
  const SDL_Color white{255, 255, 255, 255};
  // Wrapped rendering also honours "\n" with a width of 0.
  SDL_Surface* rendered = TTF_RenderUTF8_Blended_Wrapped(font, utf8.c_str(), white,
                                                         static_cast<Uint32>(wrapWidth > 0 ? wrapWidth : 0));
  if (!rendered) return false;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(rendered);
  if (!rgba) return false;
  out.width = rgba->w;
  out.height = rgba->h;
  out.alpha.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
  SDL_LockSurface(rgba);
  for (int y = 0; y < rgba->h; ++y) {
    const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
    for (int x = 0; x < rgba->w; ++x) {
      out.alpha[static_cast<std::size_t>(y) * static_cast<std::size_t>(out.width) + static_cast<std::size_t>(x)] =
          row[x * 4 + 3];
    }
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return true;
}

bool TextRasterizer::Metrics(int pixelSize, FontMetrics& out) {
  out = {};
  if (pixelSize <= 0) return false;
  auto lock = impl()->Lock();
  TTF_Font* font = impl()->Font(pixelSize);
  if (!font) return false;
  out.height = TTF_FontHeight(font);
  out.lineSkip = TTF_FontLineSkip(font);
  return true;
}

bool TextRasterizer::RenderGlyph(char32_t codePoint, int pixelSize, GlyphMask& out) {
  out = {};
  if (pixelSize <= 0) return false;
  Impl* i = impl();
  auto lock = i->Lock();
  if (auto done = i->ready.find(Impl::KeyOf(codePoint, pixelSize)); done != i->ready.end()) {
    out = std::move(done->second);
    i->ready.erase(done);
    return true;
  }
  TTF_Font* font = i->Font(pixelSize);
  if (!font) return false;
  ++i->onDemand;
  return Impl::Rasterize(font, codePoint, out);
}

bool TextRasterizer::Impl::Rasterize(TTF_Font* font, char32_t codePoint, GlyphMask& out) {
  out = {};
  int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
  if (TTF_GlyphMetrics32(font, codePoint, &minX, &maxX, &minY, &maxY, &advance) != 0) return false;
  out.advance = advance;
  out.extent = std::max(advance, maxX);
  out.reach = std::min(0, minX);
  // The glyph's picture is a line's box, its left edge where a string would put it: at the pen,
  // or before it for a glyph that reaches back (a 'j').
  SDL_Surface* rendered = TTF_RenderGlyph32_Blended(font, codePoint, SDL_Color{255, 255, 255, 255});
  if (!rendered) return true;  // nothing to draw, still an advance
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(rendered);
  if (!rgba) return true;
  SDL_LockSurface(rgba);
  auto alphaAt = [&](int x, int y) {
    return static_cast<const std::uint8_t*>(rgba->pixels)[static_cast<std::ptrdiff_t>(y) * rgba->pitch + x * 4 + 3];
  };
  int x0 = rgba->w, x1 = -1, y0 = rgba->h, y1 = -1;
  for (int y = 0; y < rgba->h; ++y) {
    for (int x = 0; x < rgba->w; ++x) {
      if (alphaAt(x, y) == 0) continue;
      x0 = std::min(x0, x);
      x1 = std::max(x1, x);
      y0 = std::min(y0, y);
      y1 = std::max(y1, y);
    }
  }
  if (x1 >= 0) {
    out.width = x1 - x0 + 1;
    out.height = y1 - y0 + 1;
    out.left = std::min(0, minX) + x0;
    out.top = y0;
    out.alpha.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
    for (int y = 0; y < out.height; ++y) {
      for (int x = 0; x < out.width; ++x) {
        out.alpha[static_cast<std::size_t>(y) * static_cast<std::size_t>(out.width) + static_cast<std::size_t>(x)] =
            alphaAt(x0 + x, y0 + y);
      }
    }
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return true;
}

}  // namespace tether
