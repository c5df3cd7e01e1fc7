#pragma once
// The game's font (SDL2_ttf; needs no window): single glyphs as alpha masks with their
// metrics, which the glyph atlas packs and lays out, and whole strings as one mask (the picture
// the atlas's layout must match). One face of the font serves every pixel size, set to the size
// of each call (the glyphs of a face opened at that size). A worker can rasterize glyphs ahead
// of their first use (Prefetch); the font library is used by one thread at a time, so every
// call may come from any thread.
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace tether {

struct TextMask {
  int width = 0, height = 0;
  std::vector<std::uint8_t> alpha;  ///< width × height coverage, rows from the top
};

/// One glyph's ink, trimmed to its covered texels, placed against the pen of its line.
struct GlyphMask {
  int width = 0, height = 0;  ///< 0 × 0 for a glyph without ink (a space)
  int left = 0;               ///< first column, pixels right of the pen
  int top = 0;                ///< first row, pixels below the top of the line
  int advance = 0;            ///< pixels the pen moves on
  int extent = 0;             ///< right edge of the glyph's box from the pen (widths of lines)
  int reach = 0;              ///< left edge of the glyph's box from the pen: < 0 for a 'j'
  std::vector<std::uint8_t> alpha;  ///< width × height coverage, rows from the top
};

/// Vertical measures of the font at one pixel size.
struct FontMetrics {
  int height = 0;    ///< pixels of one line's box
  int lineSkip = 0;  ///< pixels from one line's top to the next
};

class TextRasterizer {
 public:
  enum class Align { Left, Center, Right };

  /// The one rasterizer of the process; the font is looked for in `assets/fonts/game.ttf` of
  /// the current world, then in the system's DejaVu folder.
  static TextRasterizer& Shared();

  /// False (and an empty mask) when the text is empty or no font could be opened.
  /// `wrapWidth` > 0 breaks lines at that many pixels; lines align within the widest one.
  bool Render(const std::string& utf8, int pixelSize, int wrapWidth, Align align, TextMask& out);
  /// The glyph of a code point; false when no font could be opened. A glyph the worker has
  /// ready is handed over instead of rasterized again.
  bool RenderGlyph(char32_t codePoint, int pixelSize, GlyphMask& out);
  /// Has a worker rasterize these glyphs (code point, pixel size) ahead of their first use.
  /// Replaces what an earlier call asked for and is not done yet; glyphs ready from it that are
  /// not asked for again are dropped, so what waits is bounded by the last request. The font is
  /// opened by the calling thread.
  void Prefetch(const std::vector<std::pair<char32_t, int>>& glyphs);
  /// Waits until the worker has done what it was asked (tests).
  void WaitForPrefetch();
  /// Glyphs the worker made that no RenderGlyph took yet (tests).
  std::size_t prefetched();
  /// Glyphs RenderGlyph rasterized itself, on the asking thread, so far (tests).
  std::uint64_t rasterizedOnDemand();
  bool Metrics(int pixelSize, FontMetrics& out);
  /// Grows each time the font file changes (cached glyphs of another font are stale).
  std::uint64_t fontGeneration() const { return fontGeneration_; }
  /// Uses this font file from now on (tests, tools).
  void SetFontFile(std::filesystem::path file);
  /// The font file in use, "" while none was found.
  std::filesystem::path fontFile() const;
  /// Faces open now: one serves every size (tests).
  std::size_t openFonts();

  ~TextRasterizer();

 private:
  TextRasterizer() = default;
  struct Impl;
  Impl* impl();
  Impl* impl_ = nullptr;
  std::uint64_t fontGeneration_ = 0;
};

}  // namespace tether
