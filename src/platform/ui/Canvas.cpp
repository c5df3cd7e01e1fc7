#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/TweenRunner.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/RectTransform.h"

namespace tether {

namespace {
Vec2 gScreen{1920, 1080};
}  // namespace

float Canvas::ScaleFactor(Vec2 screen) const {
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
  // Blending in log space keeps a 2× wider and 2× taller screen symmetric around the reference.
  const float logW = std::log2(screen.x / referenceResolution.x);
  const float logH = std::log2(screen.y / referenceResolution.y);
  const float match = Clamp(matchWidthOrHeight, 0, 1);
  return std::exp2(Lerp(logW, logH, match));
}

Vec2 Canvas::ScreenSize() { return gScreen; }
void Canvas::SetScreenSize(Vec2 pixels) {
  if (pixels.x > 0 && pixels.y > 0) gScreen = pixels;
}

std::vector<Canvas*> Canvas::RootCanvases(World& world) {
  std::vector<Canvas*> out;
  RootCanvases(world, out);
  return out;
}

void Canvas::RootCanvases(World& world, std::vector<Canvas*>& out) {
  out.clear();
  // What a walk over the world's active objects would find: each object's first canvas.
  ForEachLive([&](Canvas& c) {
    const GameObject* o = c.gameObject();
    if (!o || &o->world() != &world || o->IsDestroyed() || !o->activeInHierarchy()) return;
    if (!c.enabled() || o->GetComponent<Canvas>() != &c) return;
    if (o->parent() && o->parent()->GetComponentInParent<Canvas>()) return;  // nested: drawn with its root
    out.push_back(&c);
  });
  // By sortingOrder, then creation order of the objects (a stable sort would allocate its
  // buffer every frame; there are only a few canvases).
  auto before = [](const Canvas* a, const Canvas* b) {
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    return a->gameObject()->serial() < b->gameObject()->serial();
  };
  for (std::size_t i = 1; i < out.size(); ++i) {
    for (std::size_t j = i; j > 0 && before(out[j], out[j - 1]); --j) std::swap(out[j - 1], out[j]);
  }
}

// On a screen taller than the one a panel was laid out for, its edge would otherwise show.
bool Canvas::Parked(const GameObject& o) {
  const RectTransform* rt = o.GetComponent<RectTransform>();
  if (!rt || !rt->hideWhenParked) return false;
  const Vec2 screen = Canvas::ScreenSize();
  const UiRect r = rt->ScreenRect(screen);
  const float w = std::max(0.0f, std::min(r.max.x, screen.x) - std::max(r.min.x, 0.0f));
  const float h = std::max(0.0f, std::min(r.max.y, screen.y) - std::max(r.min.y, 0.0f));
  const Vec2 size = r.size();
  return size.x <= 0 || size.y <= 0 || w * h < 0.5f * size.x * size.y;
}

void Canvas::Update() { TweenRunner::Of(world()).Tick(); }

TETHER_REGISTER(Canvas, "Canvas",
                .Field("referenceResolution", &Canvas::referenceResolution)
                    .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
                    .Doc("0: scale with the width, 1: with the height")
                    .Field("sortingOrder", &Canvas::sortingOrder));

}  // namespace tether
