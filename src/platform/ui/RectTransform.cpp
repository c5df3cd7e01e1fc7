/*
 * Computes widget rectangles afresh from the hierarchy on each call, keeping no cached layout, so
 * a changed field shows in the next query. FrameOf climbs the parents by recursion until it meets
 * a canvas or runs out of parents, and Place adds one widget's layout on each step back.
 * CanvasRect maps the finished frame to canvas units, and ScreenRect turns that into pixels with y
 * down.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>

#include "platform/ui/Canvas.h"
#include "platform/core/GameObject.h"
#include "platform/render/Screen.h"
#include "platform/scene/TypeRegistry.h"

namespace tether {

namespace {
// On one axis, a parent from 0 to 200 with both anchors and the pivot at 0.5 and sizeDelta 100
// puts the pivot at 100 and the rectangle at 50..150.
RectTransform::Frame Place(const RectTransform& rt, const RectTransform::Frame& parent) {
  const Vec2 aMin{parent.min.x + rt.anchorMin.x * parent.size.x, parent.min.y + rt.anchorMin.y * parent.size.y};
  const Vec2 aMax{parent.min.x + rt.anchorMax.x * parent.size.x, parent.min.y + rt.anchorMax.y * parent.size.y};
  const Vec2 span = aMax - aMin;
  // Equal anchors leave a zero span, so sizeDelta is the whole size; with stretched anchors a
  // negative one insets, as 200 - 20 = 180.
  const Vec2 size = span + rt.sizeDelta;
  const Vec2 pivotAt{aMin.x + span.x * rt.pivot.x + rt.anchoredPosition.x,
                     aMin.y + span.y * rt.pivot.y + rt.anchoredPosition.y};
  const Vec3 s = rt.localScale();
  RectTransform::Frame f;
  f.min = {pivotAt.x - size.x * rt.pivot.x, pivotAt.y - size.y * rt.pivot.y};
  f.size = size;
  // Scaling about the pivot, then the parent's own mapping to canvas units.
  f.scale = {parent.scale.x * s.x, parent.scale.y * s.y};
  const Vec2 pivotInCanvas = parent.ToCanvas(pivotAt);
  // Keeps the pivot on the same canvas point whatever the scale: at 100 under an unscaled parent,
  // scale 2 gives offset 100 - 200 = -100, and 100 * 2 - 100 is 100 again.
  f.offset = {pivotInCanvas.x - f.scale.x * pivotAt.x, pivotInCanvas.y - f.scale.y * pivotAt.y};
  return f;
}
}  // namespace

Vec3 RectTransform::localScale() const { return gameObject() ? transform().localScale() : Vec3{1, 1, 1}; }
void RectTransform::SetLocalScale(Vec3 s) {
  if (gameObject()) transform().SetLocalScale(s);
}

Canvas* RectTransform::canvas() const { return gameObject() ? gameObject()->GetComponentInParent<Canvas>() : nullptr; }

RectTransform::Frame RectTransform::FrameOf(const GameObject& object, Vec2 screen) {
  // A canvas is the root: its rectangle is the screen in canvas units.
  if (const Canvas* c = object.GetComponent<Canvas>()) return {{0, 0}, c->Size(screen), {1, 1}, {0, 0}};
  // Without a canvas above, widgets lay out against the reference screen.
  const RectTransform* rt = object.GetComponent<RectTransform>();
  // Only the direct parent is checked: deeper widgets inherit the safe area through their parent's
  // frame.
  const Canvas* rootCanvas = object.parent() ? object.parent()->GetComponent<Canvas>() : nullptr;
  const Frame parent = rootCanvas && rt && !rt->ignoreSafeArea ? SafeFrame(*rootCanvas, screen)
                       : object.parent()                         ? FrameOf(*object.parent(), screen)
                                                                 : Frame{{0, 0}, {1920, 1080}, {1, 1}, {0, 0}};
  // A plain object between widgets passes its parent's rectangle through.
  return rt ? Place(*rt, parent) : parent;
}

RectTransform::Frame RectTransform::SafeFrame(const Canvas& canvas, Vec2 screen) {
  const Vec2 size = canvas.Size(screen);
  const float k = canvas.ScaleFactor(screen);
  const Insets in = Screen::safeInsets();
  // Canvas units are y up: the bottom inset moves the origin, the top one only shrinks.
  const Vec2 min{in.left / k, in.bottom / k};
  // Insets are divided by the canvas scale to become units: 50 pixels at scale 0.5 take 100.
  const Vec2 safe{std::max(0.0f, size.x - (in.left + in.right) / k), std::max(0.0f, size.y - (in.top + in.bottom) / k)};
  return {min, safe, {1, 1}, {0, 0}};
}

UiRect RectTransform::CanvasRect(Vec2 screen) const {
  if (!gameObject()) return {};
  const Frame f = FrameOf(*gameObject(), screen);
  // A negative scale swaps the mapped corners, hence the sorting below.
  const Vec2 a = f.ToCanvas(f.min), b = f.ToCanvas(f.min + f.size);
  return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
}

UiRect RectTransform::ScreenRect(Vec2 screen) const {
  const UiRect c = CanvasRect(screen);
  const Canvas* cv = canvas();
  const float k = cv ? cv->ScaleFactor(screen) : screen.y / 1080.0f;
  // Flipping y exchanges the edges: at scale 1 on a 1080 high screen, 100..300 becomes 780..980.
  return {{c.min.x * k, screen.y - c.max.y * k}, {c.max.x * k, screen.y - c.min.y * k}};
}

UiRect RectTransform::ScreenRect() const { return ScreenRect(Canvas::ScreenSize()); }

TETHER_REGISTER(RectTransform, "RectTransform",
                .About("Canvas units, y up. The scale is the object's \"scale\".")
                .Field("anchorMin", &RectTransform::anchorMin)
                .Field("anchorMax", &RectTransform::anchorMax)
                .Field("pivot", &RectTransform::pivot)
                .Field("anchoredPosition", &RectTransform::anchoredPosition)
                .Field("sizeDelta", &RectTransform::sizeDelta)
                .Field("ignoreSafeArea", &RectTransform::ignoreSafeArea)
                .Field("hideWhenParked", &RectTransform::hideWhenParked));

}  // namespace tether
