#pragma once
// Builds one frame's draw list from a world: the main camera's view and background, every
// live renderer in view (found through the world's RendererIndex) sorted back to front (layer, order, then depth: larger z is farther),
// and the camera's post-processing chain. Used the same way headless and windowed:
//
//   world.onRender = [&] {
//     frames.Build(world, list);                    // the world
//     ui.Build(world, list, textures, screen);      // the interface, in screen space
//     list.Finish();
//     platform->Present(list, textures);
//   };
#include <cstdint>
#include <vector>

#include "platform/render/DrawList.h"
#include "platform/render/Screen.h"

namespace tether {

class Renderer;
class TextureStore;
class World;

class FrameRenderer {
 public:
  explicit FrameRenderer(TextureStore& textures);
  /// On the shared store (with the procedural art).
  FrameRenderer();

  /// Clears `list` and fills it with the world's renderers; more may be added before Finish().
  /// Screen size in pixels (defaults to Screen::size()).
  void Build(World& world, DrawList& list);
  void Build(World& world, DrawList& list, Vec2 screenSize);
  /// Build, then finish the list (nothing else to draw).
  void Render(World& world, DrawList& list) { Render(world, list, Screen::size()); }
  void Render(World& world, DrawList& list, Vec2 screenSize) {
    Build(world, list, screenSize);
    list.Finish();
  }

  struct Stats {
    std::size_t drawn = 0;   ///< renderers that drew
    std::size_t culled = 0;  ///< world-space renderers the index offered that were outside the view
  };
  const Stats& stats() const { return stats_; }
  TextureStore& textures() const { return textures_; }

 private:
  struct Item {
    Renderer* renderer;
    bool screen;
    int layer, order;
    float depth;
    std::uint64_t serial;
  };
  TextureStore& textures_;
  std::vector<Item> items_;
  Stats stats_;
};

}  // namespace tether
