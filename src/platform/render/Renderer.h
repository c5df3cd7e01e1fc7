#pragma once
// Base of everything that draws: the frame renderer asks the world's renderer index for the
// live, enabled renderers that may be in the camera's view, sorts them by layer, order and
// depth, skips world-space ones outside the view and lets each add its triangles to the draw
// list. UI canvases are renderers in screen space.
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/DrawList.h"
#include "platform/render/SortingLayer.h"

namespace tether {

class Camera;
class RendererIndex;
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
  /// The world rectangle this renderer covers, drawing or not, for as long as neither its
  /// object's transforms (its own and its parents') nor the object's data change (a change of
  /// data that moves it is told with GameObject::MarkChanged). False for renderers whose
  /// extent changes on its own (lines, trails): the index looks at those every frame.
  virtual bool SteadyBounds(Vec2& /*min*/, Vec2& /*max*/) const { return false; }
  virtual void Draw(RenderContext& context) = 0;

  void OnObjectChanged() override;

  /// Creation order, breaks ties in the sort.
  std::uint64_t serial() const { return serial_; }
  /// Every renderer alive in the process (of every world).
  static const std::vector<Renderer*>& All();

 private:
  friend class RendererIndex;
  // Where the renderer stands with its world's index: not yet taken (in the waiting list of
  // every world's renderers), looked at every frame, kept by its steady rectangle, or left
  // behind by an index that is gone.
  enum class Place : std::uint8_t { Waiting, Moving, Settled, Orphan };

  std::uint64_t serial_;
  std::size_t slot_;  // in All()
  RendererIndex* index_ = nullptr;
  Place place_ = Place::Waiting;
  std::size_t placeSlot_ = 0;  // Waiting: in the waiting list; Moving: in the index's moving list
  float settledMinX_ = 0;      // Settled: the key of its entry (in its space's coordinates)
  std::uint8_t settledBand_ = 0;
  std::uint16_t settledSpace_ = 0;  // Settled: the world's own (0) or a parallax drift's
};

}  // namespace tether
