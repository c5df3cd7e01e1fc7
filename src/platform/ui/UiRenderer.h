#pragma once
// Draws every active canvas into the frame's draw list in screen space, after the world:
// images, raw images and texts, in canvas sorting order and then hierarchy order. Texts are
// rasterized once per (string, pixel size, wrap width, alignment) into textures of the store;
// those unused for a while are released.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <tuple>

#include "platform/render/DrawList.h"
#include "platform/core/Math.h"

namespace tether {

class GameObject;
class TextureStore;
class World;
class Canvas;

class UiRenderer {
 public:
  /// Adds the UI of `world` to `list`; `screen` is the screen size in pixels.
  void Build(World& world, DrawList& list, TextureStore& store, Vec2 screen);

  /// Texts kept as textures right now (tests, benchmarks).
  std::size_t cachedTexts() const { return texts_.size(); }
  /// Builds after which an unused text texture is released.
  int textLifetime = 120;

  /// The texture of a rendered string (0 when it rendered nothing), with its size in texels.
  struct TextTexture {
    TextureId texture = 0;
    int width = 0, height = 0;
    std::uint64_t lastUsed = 0;
  };
  const TextTexture* RenderText(TextureStore& store, const std::string& text, int pixelSize, int wrapWidth, int align);

 private:
  void DrawObject(GameObject& o, const Canvas& canvas, DrawList& list, TextureStore& store, Vec2 screen);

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
  std::map<TextKey, TextTexture, TextKeyLess> texts_;  // found by a string_view key: no copy
  std::vector<Canvas*> canvases_;  // this frame's root canvases, kept for the capacity
  std::uint64_t build_ = 0;
  std::uint64_t nextTextName_ = 0;
  std::set<std::string> warnedSprites_;
};

}  // namespace tether
