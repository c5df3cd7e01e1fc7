#pragma once
// The glyphs a scene's interface will draw, made while the scene loads instead of in the frame
// that first shows them (a finish panel, a level's title): the texts under every canvas, shown
// or hidden, at the pixel size each is drawn at on the current screen. Strings that the game
// writes while playing (scores, counts, names) are covered by the rasterizer's worker, which
// makes the printable ASCII of those sizes in the background.
#include "platform/core/Math.h"

namespace tether {

class TextureStore;
class World;

class TextWarmup {
 public:
  /// Warms the texts of `world`'s canvases into `store`'s glyph atlas for a screen of `screen` pixels.
  static void Scene(World& world, TextureStore& store, Vec2 screen);
};

}  // namespace tether
