#pragma once
// The glyphs a scene's interface will draw, made while the scene loads instead of in the frame
// that first shows them (a finish panel, a level's title). The texts under every canvas count,
// at the pixel size each is drawn at on the current screen: those shown as the scene starts are
// rasterized at once, the hidden ones (panels) by the rasterizer's worker, and after them the
// printable ASCII of every size in use, for the strings the game writes while playing (scores,
// counts, names). The digits of the sizes on screen (the counters the HUD rewrites as play goes)
// and the strings a text is told it will show later (Text::laterTexts) are made at once too: a
// frame that shows them must not wait for the worker, which may not be there yet.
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
