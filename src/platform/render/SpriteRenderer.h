#pragma once
// Draws one named sprite of the texture store (normally a cell of the procedural atlas) as a
// rectangle centred on its object, tinted, optionally mirrored, sized in world units and
// scaled and rotated by the transform.
#include <string>

#include "platform/render/Renderer.h"

namespace tether {

class SpriteRenderer : public Renderer {
 public:
  std::string sprite = "square";  ///< sprite name (see ProceduralArt.h)
  Color color;                    ///< tint, multiplied with the sprite's texels
  bool flipX = false;             ///< mirrored left–right (facing left)
  bool flipY = false;
  Vec2 size{1, 1};                ///< world units before the transform's scale (a change at run
                                  ///< time is told with gameObject()->MarkChanged())
  bool additive = false;          ///< adds light instead of covering (glows)

  bool Bounds(Vec2& min, Vec2& max) const override;
  /// The rectangle of `size` under the transform, with room for any rotation.
  bool SteadyBounds(Vec2& min, Vec2& max) const override;
  void Draw(RenderContext& context) override;

  /// The sprite this renderer shows in `store`, or null when the name is unknown.
  const Sprite* Resolve(const TextureStore& store) const;

 private:
  mutable std::string resolvedName_;
  mutable const Sprite* resolved_ = nullptr;
  mutable const TextureStore* resolvedStore_ = nullptr;
};

}  // namespace tether
