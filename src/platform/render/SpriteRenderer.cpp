/*
 * Turns a sprite name and a transform into one textured rectangle in the draw list. Draw finds the
 * sprite through Resolve, which remembers its last answer, and falls back to the context's white
 * sprite. Bounds reports nothing for an empty name or a fully transparent tint, and otherwise
 * passes on to SteadyBounds, which goes by size and transform alone.
 */
#include "platform/render/SpriteRenderer.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/render/TextureStore.h"
#include "platform/core/Transform.h"
#include "platform/scene/TypeRegistry.h"

namespace tether {

const Sprite* SpriteRenderer::Resolve(const TextureStore& store) const {
  // Names change rarely (the ghost copies one); look them up only then.
  if (resolvedStore_ != &store || resolvedName_ != sprite) {
    // Remembered even when the lookup fails, so an unknown name warns once, not on each draw.
    resolvedStore_ = &store;
    resolvedName_ = sprite;
    resolved_ = store.FindSprite(sprite);
    if (!resolved_ && !sprite.empty()) Log::Warning("no sprite named \"" + sprite + "\"");
  }
  return resolved_;
}

bool SpriteRenderer::Bounds(Vec2& min, Vec2& max) const {
  if (sprite.empty() || color.a <= 0) return false;
  return SteadyBounds(min, max);
}

bool SpriteRenderer::SteadyBounds(Vec2& min, Vec2& max) const {
  const Vec3 s = transform().lossyScale();
  const Vec2 half{std::abs(size.x * s.x) * 0.5f, std::abs(size.y * s.y) * 0.5f};
  // Half the diagonal: a 6 by 8 rectangle has halves 3 and 4, so r is 5.
  const float r = half.Magnitude();  // covers any rotation
  const Vec2 c = transform().position().xy();
  min = {c.x - r, c.y - r};
  max = {c.x + r, c.y + r};
  return true;
}

void SpriteRenderer::Draw(RenderContext& ctx) {
  const Sprite* s = Resolve(ctx.textures);
  if (!s) s = ctx.white;
  if (!s) return;
  const Vec3 scale = transform().lossyScale();
  const Vec2 drawn{size.x * scale.x, size.y * scale.y};
  // A negative scale mirrors the picture, as flipping does.
  const bool mirrorX = flipX != (drawn.x < 0);
  // Two mirrorings cancel out: flipY with a y scale of -1 draws the picture upright.
  const bool mirrorY = flipY != (drawn.y < 0);
  Vec2 uvMin = s->uvMin, uvMax = s->uvMax;
  // AddRect is given only the horizontal mirror; the vertical one is made here by exchanging the v
  // coordinates.
  if (mirrorY) std::swap(uvMin.y, uvMax.y);
  ctx.list.AddRect(DrawSpace::World, sortingLayer, sortingOrder, s->texture, transform().position().xy(),
                   {std::abs(drawn.x), std::abs(drawn.y)}, transform().rotation(), color, mirrorX, uvMin, uvMax,
                   additive ? kAdditive : kAlphaBlend);
}

TETHER_REGISTER(SpriteRenderer, "SpriteRenderer",
    .Field("sprite", &SpriteRenderer::sprite)
    .Field("color", &SpriteRenderer::color)
    .Field("flipX", &SpriteRenderer::flipX)
    .Field("flipY", &SpriteRenderer::flipY)
    .Field("size", &SpriteRenderer::size)
    .Doc("[w, h] world units before the transform's scale")
    .Field<SortingLayer>("sortingLayer", &SpriteRenderer::sortingLayer)
    .Field<int>("sortingOrder", &SpriteRenderer::sortingOrder)
    .Field("additive", &SpriteRenderer::additive));

}  // namespace tether
