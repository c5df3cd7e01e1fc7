/*
 * Gathers a world's renderers into a scratch list, sorts that list and has each entry draw itself
 * into the caller's DrawList. The camera is read first, because its view rectangle drives both the
 * index query and the culling test. The scratch list holds bare Renderer pointers, used only
 * within the same Build call. The DrawList is left unfinished, so callers can still add to it.
 */
#include "platform/render/FrameRenderer.h"

#include <algorithm>

#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/RendererIndex.h"
#include "platform/render/Screen.h"
#include "platform/render/TextureStore.h"
#include "platform/core/World.h"

namespace tether {

FrameRenderer::FrameRenderer(TextureStore& textures) : textures_(textures) { items_.reserve(1024); }
FrameRenderer::FrameRenderer() : FrameRenderer(TextureStore::Shared()) {}

void FrameRenderer::Build(World& world, DrawList& list) { Build(world, list, Screen::size()); }

void FrameRenderer::Build(World& world, DrawList& list, Vec2 screenSize) {
  list.Clear();
  stats_ = {};
  const Camera* camera = Camera::MainOf(world);
  RenderContext ctx{list, textures_, camera, {}, {}, screenSize, textures_.FindSprite("square")};
  if (camera) {
    list.view.center = camera->center();
    list.view.halfSize = camera->halfSize();
    list.view.background = camera->backgroundColor;
    const auto& passes = camera->postProcess.passes();
    for (std::size_t i = 0; i < passes.size(); ++i) {
      (camera->postProcess.resting(i) ? list.restingPostProcess : list.postProcess).push_back(passes[i]);
    }
    ctx.viewMin = list.view.center - list.view.halfSize;
    ctx.viewMax = list.view.center + list.view.halfSize;
  }

  // Emptied but not shrunk, so later frames reuse the capacity.
  items_.clear();
  // No camera: nothing looks at the world, only screen-space renderers draw.
  const Vec2 viewMin = camera ? ctx.viewMin : Vec2{1, 1}, viewMax = camera ? ctx.viewMax : Vec2{-1, -1};
  RendererIndex::Of(world).ForEachCandidate(viewMin, viewMax, [&](Renderer& r) {
    GameObject* o = r.gameObject();
    if (!o || !r.IsActiveAndEnabled()) return;
    const bool screen = r.screenSpace();
    if (!screen) {
      if (!camera) return;
      Vec2 lo, hi;
      // A renderer without bounds is skipped and not counted as culled.
      if (!r.Bounds(lo, hi)) return;
      // Strict comparisons keep a renderer that only touches the edge: with viewMax.x at 9.6, lo.x
      // = 9.6 still draws.
      if (hi.x < ctx.viewMin.x || lo.x > ctx.viewMax.x || hi.y < ctx.viewMin.y || lo.y > ctx.viewMax.y) {
        ++stats_.culled;
        return;
      }
    }
    items_.push_back({&r, screen, r.sortingLayer, r.sortingOrder, screen ? 0.0f : o->transform().position().z,
                      r.serial()});
  });
  // World items come before screen ones whatever their layer. At equal layer and order, depth 5
  // draws before depth 2; serial settles remaining ties, as std::sort is not stable.
  std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
    if (a.screen != b.screen) return !a.screen;
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    if (a.depth != b.depth) return a.depth > b.depth;
    return a.serial < b.serial;
  });
  for (const Item& item : items_) {
    item.renderer->Draw(ctx);
    ++stats_.drawn;
  }
}

}  // namespace tether
