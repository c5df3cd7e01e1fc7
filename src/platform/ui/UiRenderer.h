#pragma once
// Draws every active canvas into the frame's draw list in screen space, after the world:
// images, raw images and texts, in canvas sorting order and then hierarchy order. Texts are
// quads of the store's glyph atlas (which shares the sprite atlas's texture, so the interface
// batches); each (string, pixel size, wrap width, alignment) is laid out once and kept while it
// is drawn. Plain rectangles use a white texel of the sprite atlas for the same reason.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <tuple>

#include "platform/render/DrawList.h"
#include "platform/render/GlyphAtlas.h"
#include "platform/core/LiveInstances.h"
#include "platform/core/Math.h"

namespace tether {

class GameObject;
class TextureStore;
class World;
class Canvas;
class Text;

class UiRenderer : public LiveInstances<UiRenderer> {
 public:
  /// Adds the UI of `world` to `list`; `screen` is the screen size in pixels.
  void Build(World& world, DrawList& list, TextureStore& store, Vec2 screen);
  /// Lays out the texts that the next Build of `world` would draw, so that a scene's first
  /// frame finds them ready. Run as a scene loads, for the store the renderer draws with (the
  /// shared one before its first Build); a Build with another store starts its layouts afresh.
  void Prepare(World& world, TextureStore& store, Vec2 screen);
  /// The store this renderer draws with: the last one it built with, or null.
  TextureStore* store() const { return store_; }

  /// The pixel size a text of `fontSize` canvas units is rasterized at under a canvas scale
  /// (a pulsing scale stretches the quads instead).
  static int PixelSize(float fontSize, float canvasScale);

  /// Texts kept laid out right now (tests, benchmarks).
  std::size_t cachedTexts() const { return texts_.size(); }
  /// Builds after which an unused layout is dropped.
  int textLifetime = 120;

  /// A laid-out string (no quads when it drew nothing).
  struct TextLayout {
    GlyphAtlas::Layout layout;
    std::uint64_t lastUsed = 0;
  };
  const TextLayout* LayOut(TextureStore& store, const std::string& text, int pixelSize, int wrapWidth, int align);

 private:
  void DrawObject(GameObject& o, const Canvas& canvas, DrawList& list, TextureStore& store, Vec2 screen);
  // How a widget's text is laid out (the same in drawing and in Prepare).
  struct TextPlace {
    int pixelSize, wrapWidth, column, row;
  };
  static TextPlace PlaceOf(const Text& text, float canvasScale, Vec2 frameSize);

  using TextKey = std::tuple<std::string, int, int, int>;
  // Orders keys held as strings and keys looked up as string_views alike (clang's tuple comparison
  // does not mix the two).
  struct TextKeyLess {
    using is_transparent = void;
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
      return std::tuple(std::string_view(std::get<0>(a)), std::get<1>(a), std::get<2>(a), std::get<3>(a)) <
             std::tuple(std::string_view(std::get<0>(b)), std::get<1>(b), std::get<2>(b), std::get<3>(b));
    }
  };
  std::map<TextKey, TextLayout, TextKeyLess> texts_;  // found by a string_view key: no copy
  std::vector<Canvas*> canvases_;  // this frame's root canvases, kept for the capacity
  std::uint64_t build_ = 0;
  std::uint64_t glyphGeneration_ = 0;
  TextureStore* store_ = nullptr;  // the layouts are of this store's glyphs
  std::set<std::string> warnedSprites_;
  // This build's white texel for untextured rectangles (looked up once per build, not per object).
  TextureId white_ = 0;
  Vec2 whiteUv_{0.5f, 0.5f};
};

}  // namespace tether
