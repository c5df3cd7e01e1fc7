#pragma once
// Base of everything that draws: the frame renderer walks every live, enabled renderer of the
// world once per frame, sorts them by layer, order and depth, skips world-space ones outside
// the camera's view and lets each add its triangles to the draw list. UI canvases are
// renderers in screen space.
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/DrawList.h"
#include "platform/render/SortingLayer.h"

namespace tether {

class Camera;
struct Sprite;
class TextureStore;

/// What a renderer may use while it draws one frame.
struct RenderContext {
  DrawList& list;
  const TextureStore& textures;
  const Camera* camera = nullptr;  ///< null when the world has no camera
  Vec2 viewMin, viewMax;           ///< world rectangle in view
  Vec2 screenSize;                 ///< pixels
  const Sprite* white = nullptr;   ///< a plain white cell of the sprite atlas (lines, trails)
};

class Renderer : public Component {
 public:
  Renderer();
  ~Renderer() override;

  SortingLayer sortingLayer;  ///< drawn back to front by layer, then by order
  int sortingOrder = 0;

  /// True for renderers that draw in screen pixels (UI); they are never culled.
  virtual bool screenSpace() const { return false; }
  /// World rectangle covered this frame; false when there is nothing to draw.
  virtual bool Bounds(Vec2& min, Vec2& max) const = 0;
  virtual void Draw(RenderContext& context) = 0;

  /// Creation order, breaks ties in the sort.
  std::uint64_t serial() const { return serial_; }
  /// Every renderer alive in the process (of every world).
  static const std::vector<Renderer*>& All();

 private:
  std::uint64_t serial_;
  std::size_t slot_;
};

}  // namespace tether
