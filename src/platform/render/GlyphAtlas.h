#pragma once
// The interface's glyphs, each rasterized once per pixel size and packed into texture pages of
// 8-bit ink: first the page the procedural art makes beside its atlas (a batch samples both, so
// text draws in the same call as the images around it), then pages of its own when that is full. A string is laid out as one quad
// per glyph, placed exactly where the rasterizer's whole-string picture has it, lines broken
// and aligned the same way.
//
// The pages are a fixed budget: when a new glyph finds no room and no page may be added, the
// page used longest ago (by a lay-out or a drawn layout, counted in ticks, one a frame) is
// emptied and its glyphs are forgotten; layouts made before are then stale (generation()).
// A page used in the current tick is never emptied: a frame whose new glyphs fit in none of the
// pages it has not used gets one more page instead, so the pages stay within the budget plus
// what the busiest frame drew from.
#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/DrawList.h"
#include "platform/render/TextRasterizer.h"

namespace tether {

class RectPacker;
class TextureStore;

class GlyphAtlas {
 public:
  struct Glyph {
    TextureId texture = 0;          ///< 0 for a glyph without ink
    Vec2 uvMin{0, 0}, uvMax{0, 0};  ///< texel edges of its cell, top-left and bottom-right
    int width = 0, height = 0, left = 0, top = 0, advance = 0, extent = 0, reach = 0;  ///< as GlyphMask
    std::uint8_t page = 0;          ///< the page slot of its cell
  };
  /// One glyph of a laid-out string, in pixels from the top-left corner of the text's box.
  struct Quad {
    Vec2 min, max;
    Vec2 uvMin, uvMax;
    TextureId texture = 0;
  };
  struct Layout {
    int width = 0, height = 0;  ///< the box, pixels (as the whole-string picture)
    std::vector<Quad> quads;
    std::uint64_t pages = 0;    ///< bit i: a quad samples page slot i
  };

  explicit GlyphAtlas(TextureStore& store);
  ~GlyphAtlas();
  GlyphAtlas(const GlyphAtlas&) = delete;
  GlyphAtlas& operator=(const GlyphAtlas&) = delete;

  /// Lends a transparent region of a texture to the glyphs; regions are filled in the order
  /// they were lent, before the atlas makes pages of its own.
  void AddRegion(TextureId texture, int x, int y, int width, int height);

  /// The glyph of a code point at a pixel size, rasterized and packed on first use; null when
  /// there is no font.
  const Glyph* Find(char32_t codePoint, int pixelSize);

  /// Lays `utf8` out as TextRasterizer::Render draws it: "\n" breaks lines, `wrapWidth` > 0
  /// breaks them at spaces to fit that many pixels and makes the box that wide (but for a
  /// single left-aligned line), lines align in the box. False (an empty layout) for empty text or without a font.
  bool Lay(std::string_view utf8, int pixelSize, int wrapWidth, TextRasterizer::Align align, Layout& out);

  /// A new tick of use (the interface renderer calls it once a frame).
  void Tick() { ++tick_; }
  /// Marks the pages a kept layout draws from as used in this tick.
  void Use(const Layout& layout);
  /// Rasterizes and packs the glyphs of `utf8` at a pixel size now (a scene's texts, as it loads).
  void Warm(std::string_view utf8, int pixelSize);
  /// Adds the glyphs of `utf8` at a pixel size that are not in the atlas yet to `wanted`, for
  /// the rasterizer's worker to make (TextRasterizer::Prefetch): their first Find then only packs them.
  void Missing(std::string_view utf8, int pixelSize, std::vector<std::pair<char32_t, int>>& wanted);

  /// Pages of its own it may keep besides the lent regions (at least 1).
  void SetPageBudget(std::size_t ownPages) { ownPageBudget_ = ownPages > 0 ? ownPages : 1; }
  /// Pages emptied so far to make room.
  std::uint64_t evictions() const { return evictions_; }

  std::size_t glyphCount() const { return glyphs_.size(); }
  /// Glyphs rasterized so far (a glyph found again is not rasterized again).
  std::uint64_t rasterized() const { return rasterized_; }
  /// Textures holding glyphs (lent regions and own pages).
  std::size_t pageCount() const { return pages_.size(); }
  /// Grows when every glyph is dropped (the rasterizer's font changed): layouts made before
  /// are stale.
  std::uint64_t generation() {
    Sync();
    return generation_;
  }

  static constexpr int kPageSize = 1024;  ///< edge of a page of its own, texels
  static constexpr std::size_t kOwnPages = 2;  ///< default page budget besides the lent regions
  static constexpr std::size_t kMaxPages = 64;  ///< page slots, lent regions included

 private:
  struct Page {
    TextureId texture = 0;
    int x = 0, y = 0;  ///< the region's corner in its texture
    int textureWidth = 0, textureHeight = 0;
    std::unique_ptr<RectPacker> packer;
    std::uint64_t lastUsed = 0;  // tick
  };
  struct Span {  // a line: code points [begin, end) of codePoints_
    std::size_t begin = 0, end = 0;
    int width = 0, shift = 0;
  };
  bool Place(const GlyphMask& mask, Glyph& glyph);
  bool PlaceIn(std::size_t slot, const GlyphMask& mask, Glyph& glyph);
  /// Empties a page: its glyphs are forgotten, its space and its texture's patches there go.
  void Evict(std::size_t slot);
  void AddPage();
  /// Code points of `utf8` into codePoints_.
  void Decode(std::string_view utf8);
  /// Drops every glyph when the rasterizer's font changed.
  void Sync();
  /// Width of code points [begin, end): the right edge of the last glyph's box; `shift` is how
  /// far a glyph reaching left of the line's start moves it.
  int Measure(std::size_t begin, std::size_t end, int pixelSize, int& shift);

  TextureStore& store_;
  std::vector<Page> pages_;
  std::size_t lentRegions_ = 0;
  std::unordered_map<std::uint64_t, Glyph> glyphs_;
  std::uint64_t rasterized_ = 0;
  std::uint64_t fontGeneration_ = 0;
  std::uint64_t generation_ = 0;
  std::uint64_t tick_ = 1;
  std::uint64_t evictions_ = 0;
  std::size_t ownPageBudget_ = kOwnPages;
  std::vector<char32_t> codePoints_;  // scratch of Lay
  std::vector<Span> lines_;           // scratch of Lay
};

}  // namespace tether
