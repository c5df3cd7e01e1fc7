#pragma once
// Turns a string into an alpha mask with the game's font (SDL2_ttf; needs no window), so the
// UI renderer can keep it as a texture. Fonts are opened once per pixel size.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tether {

struct TextMask {
  int width = 0, height = 0;
  std::vector<std::uint8_t> alpha;  ///< width × height coverage, rows from the top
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
  /// Uses this font file from now on (tests, tools).
  void SetFontFile(std::filesystem::path file);
  /// The font file in use, "" while none was found.
  std::filesystem::path fontFile() const;

  ~TextRasterizer();

 private:
  TextRasterizer() = default;
  struct Impl;
  Impl* impl();
  Impl* impl_ = nullptr;
};

}  // namespace tether
