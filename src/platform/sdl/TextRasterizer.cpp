// SDL2_ttf behind TextRasterizer: TTF_Init needs only SDL's core, so headless runs and tests
// rasterize the same glyphs as the windowed game.
#include "platform/render/TextRasterizer.h"

#include <algorithm>
#include <map>

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include "platform/scene/Assets.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace tether {

namespace fs = std::filesystem;

struct TextRasterizer::Impl {
  bool initialised = false;
  bool warned = false;
  fs::path file;
  std::map<int, TTF_Font*> fonts;  // by pixel size

  ~Impl() {
    for (auto& [size, font] : fonts) TTF_CloseFont(font);
    if (initialised) TTF_Quit();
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

  TTF_Font* Font(int size) {
    if (auto it = fonts.find(size); it != fonts.end()) return it->second;
    if (!initialised) {
      if (TTF_Init() != 0) {
        if (!warned) Log::Error(std::string("text: cannot start SDL_ttf: ") + TTF_GetError());
        warned = true;
        return nullptr;
      }
      initialised = true;
    }
    if (file.empty()) file = Locate();
    TTF_Font* font = file.empty() ? nullptr : TTF_OpenFont(file.string().c_str(), size);
    if (!font) {
      if (!warned) Log::Error("text: no font found (looked for assets/fonts/game.ttf and the DejaVu fonts)");
      warned = true;
      return nullptr;
    }
    fonts[size] = font;
    return font;
  }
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
  for (auto& [size, font] : i->fonts) TTF_CloseFont(font);
  i->fonts.clear();
  i->file = std::move(file);
  i->warned = false;
  ++fontGeneration_;
}

fs::path TextRasterizer::fontFile() const { return impl_ ? impl_->file : fs::path(); }

bool TextRasterizer::Render(const std::string& utf8, int pixelSize, int wrapWidth, Align align, TextMask& out) {
  out = {};
  if (utf8.empty() || pixelSize <= 0) return false;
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
  TTF_Font* font = impl()->Font(pixelSize);
  if (!font) return false;
  out.height = TTF_FontHeight(font);
  out.lineSkip = TTF_FontLineSkip(font);
  return true;
}

bool TextRasterizer::RenderGlyph(char32_t codePoint, int pixelSize, GlyphMask& out) {
  out = {};
  if (pixelSize <= 0) return false;
  TTF_Font* font = impl()->Font(pixelSize);
  if (!font) return false;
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
