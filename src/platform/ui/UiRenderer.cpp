#include "platform/ui/UiRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/core/Log.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/render/TextRasterizer.h"
#include "platform/render/TextureStore.h"
#include "platform/core/World.h"

namespace tether {

namespace {
Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Canvas units (y up) to screen pixels (y down).
struct ToScreen {
  float k;
  float height;
  Vec2 operator()(Vec2 c) const { return {c.x * k, height - c.y * k}; }
};

// A quad over canvas-space corners [min, max] with texture corners (uvMin top-left).
void Quad(DrawList& list, int layer, TextureId tex, const ToScreen& to, Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax,
          Color color, MaterialId material = kAlphaBlend) {
  if (color.a <= 0 || max.x <= min.x || max.y <= min.y) return;
  // Counter-clockwise from the bottom-left corner as seen on screen.
  const Vec2 corners[4] = {to({min.x, min.y}), to({max.x, min.y}), to({max.x, max.y}), to({min.x, max.y})};
  const Vec2 uvs[4] = {{uvMin.x, uvMax.y}, {uvMax.x, uvMax.y}, {uvMax.x, uvMin.y}, {uvMin.x, uvMin.y}};
  list.AddQuad(DrawSpace::Screen, layer, 0, tex, corners, uvs, color, material);
}

Color TintOf(const GameObject& o) {
  const Button* b = o.GetComponent<Button>();
  return b && b->enabled() ? b->CurrentTint() : Color{1, 1, 1, 1};
}
}  // namespace

int UiRenderer::PixelSize(float fontSize, float canvasScale) {
  return std::max(1, static_cast<int>(std::lround(fontSize * canvasScale)));
}

const UiRenderer::TextLayout* UiRenderer::LayOut(TextureStore& store, const std::string& text, int pixelSize,
                                                 int wrapWidth, int align) {
  if (store.glyphs().generation() != glyphGeneration_) {  // another font: every layout is stale
    texts_.clear();
    glyphGeneration_ = store.glyphs().generation();
  }
  const std::tuple<std::string_view, int, int, int> key{text, pixelSize, wrapWidth, align};
  if (auto it = texts_.find(key); it != texts_.end()) {
    it->second.lastUsed = build_;
    return &it->second;
  }
  TextLayout t;
  t.lastUsed = build_;
  store.glyphs().Lay(text, pixelSize, wrapWidth, static_cast<TextRasterizer::Align>(align), t.layout);
  return &texts_.emplace(TextKey{text, pixelSize, wrapWidth, align}, std::move(t)).first->second;
}

UiRenderer::TextPlace UiRenderer::PlaceOf(const Text& text, float k, Vec2 frameSize) {
  TextPlace p{};
  p.pixelSize = PixelSize(text.fontSize, k);
  p.wrapWidth = text.wrap ? std::max(0, static_cast<int>(std::lround(frameSize.x * k))) : 0;
  p.column = static_cast<int>(text.alignment) % 3;  // left, centre, right
  p.row = static_cast<int>(text.alignment) / 3;     // upper, middle, lower
  return p;
}

void UiRenderer::Prepare(World& world, TextureStore& store, Vec2 screen) {
  if (store_ && store_ != &store) return;  // laid out for the store it draws with only
  store_ = &store;
  Canvas::RootCanvases(world, canvases_);
  for (Canvas* canvas : canvases_) {
    const float k = canvas->ScaleFactor(screen);
    canvas->VisitInDrawOrder([&](GameObject& o) {
      const Text* text = o.GetComponent<Text>();
      if (!text || !text->enabled() || (text->text.empty() && text->laterTexts.empty()) || text->fontSize <= 0 ||
          !o.GetComponent<RectTransform>()) {
        return;
      }
      const TextPlace p = PlaceOf(*text, k, RectTransform::FrameOf(o, screen).size);
      if (!text->text.empty()) LayOut(store, text->text, p.pixelSize, p.wrapWidth, p.column);
      for (const std::string& later : text->laterTexts) LayOut(store, later, p.pixelSize, p.wrapWidth, p.column);
    });
  }
}

void UiRenderer::Build(World& world, DrawList& list, TextureStore& store, Vec2 screen) {
  if (store_ != &store) {  // another store's glyphs: none of the layouts hold
    texts_.clear();
    store_ = &store;
  }
  ++build_;
  store.glyphs().Tick();
  Canvas::SetScreenSize(screen);
  // Untextured rectangles sample the middle of the atlas's white square: they batch with the
  // sprites and glyphs around them.
  white_ = 0;
  whiteUv_ = {0.5f, 0.5f};
  if (const Sprite* square = store.FindSprite("square")) {
    white_ = square->texture;
    whiteUv_ = (square->uvMin + square->uvMax) * 0.5f;
  }
  Canvas::RootCanvases(world, canvases_);
  for (Canvas* canvas : canvases_) {
    canvas->VisitInDrawOrder([&](GameObject& o) { DrawObject(o, *canvas, list, store, screen); });
  }
  // Strings that changed (a counter) leave their old layouts behind; drop those not drawn lately.
  // Their glyphs stay in the atlas: the next string uses them again.
  for (auto it = texts_.begin(); it != texts_.end();) {
    if (build_ - it->second.lastUsed > static_cast<std::uint64_t>(textLifetime)) {
      it = texts_.erase(it);
    } else {
      ++it;
    }
  }
}

void UiRenderer::DrawObject(GameObject& o, const Canvas& canvas, DrawList& list, TextureStore& store, Vec2 screen) {
  const RectTransform* rt = o.GetComponent<RectTransform>();
  if (!rt) return;
  const Image* image = o.GetComponent<Image>();
  const RawImage* raw = o.GetComponent<RawImage>();
  const Text* text = o.GetComponent<Text>();
  if (!(image && image->enabled()) && !(raw && raw->enabled()) && !(text && text->enabled())) return;

  const float k = canvas.ScaleFactor(screen);
  const ToScreen to{k, screen.y};
  const int layer = canvas.sortingOrder;
  const RectTransform::Frame f = RectTransform::FrameOf(o, screen);
  const Color tint = TintOf(o);
  const TextureId white = white_;
  const Vec2 whiteUv = whiteUv_;
  // Local rectangles map to canvas units through the frame (which carries the scale).
  auto draw = [&](TextureId tex, Vec2 lmin, Vec2 lmax, Vec2 uvMin, Vec2 uvMax, Color c,
                  MaterialId material = kAlphaBlend) {
    Vec2 a = f.ToCanvas(lmin), b = f.ToCanvas(lmax);
    if (a.x > b.x) { std::swap(a.x, b.x); std::swap(uvMin.x, uvMax.x); }
    if (a.y > b.y) { std::swap(a.y, b.y); std::swap(uvMin.y, uvMax.y); }
    Quad(list, layer, tex, to, a, b, uvMin, uvMax, c, material);
  };

  if (image && image->enabled()) {
    Vec2 lmin = f.min, lmax = f.min + f.size;
    TextureId tex = white;
    Vec2 uvMin = whiteUv, uvMax = whiteUv;
    if (!image->sprite.empty()) {
      const Sprite* s = store.FindSprite(image->sprite);
      if (!s && warnedSprites_.insert(image->sprite).second) {
        Log::Warning("ui: no sprite named '" + image->sprite + "' (image '" + o.name + "'); drawing its colour");
      }
      if (s) {
        tex = s->texture;
        uvMin = s->uvMin;
        uvMax = s->uvMax;
        if (image->preserveAspect && s->pixelSize.x > 0 && s->pixelSize.y > 0 && f.size.x > 0 && f.size.y > 0) {
          const float fit = std::min(f.size.x / s->pixelSize.x, f.size.y / s->pixelSize.y);
          const Vec2 shown = s->pixelSize * fit;
          const Vec2 c = f.min + f.size * 0.5f;
          lmin = c - shown * 0.5f;
          lmax = c + shown * 0.5f;
        }
      }
    }
    const float fill = Clamp(image->fillAmount, 0, 1);
    if (image->fillMethod == ImageFillMethod::Horizontal) {
      const float w = (lmax.x - lmin.x) * fill, du = (uvMax.x - uvMin.x) * fill;
      if (image->fillFromEnd) { lmin.x = lmax.x - w; uvMin.x = uvMax.x - du; }
      else { lmax.x = lmin.x + w; uvMax.x = uvMin.x + du; }
    } else if (image->fillMethod == ImageFillMethod::Vertical) {
      // Canvas y grows upward, texture v downward.
      const float h = (lmax.y - lmin.y) * fill, dv = (uvMax.y - uvMin.y) * fill;
      if (image->fillFromEnd) { lmin.y = lmax.y - h; uvMax.y = uvMin.y + dv; }
      else { lmax.y = lmin.y + h; uvMin.y = uvMax.y - dv; }
    }
    draw(tex, lmin, lmax, uvMin, uvMax, Multiply(image->color, tint));
  }

  if (raw && raw->enabled()) {
    TextureId tex = raw->texture.empty() ? 0 : store.Find(raw->texture);
    Vec2 uvMin{raw->uvX, raw->uvY}, uvMax{raw->uvX + raw->uvW, raw->uvY + raw->uvH};
    if (tex == 0) {
      tex = white;
      uvMin = uvMax = whiteUv;
    }
    if (tex != 0 && (uvMin.x < 0 || uvMin.y < 0 || uvMax.x > 1 || uvMax.y > 1)) {
      // A window past the edge repeats the texture; switch it to wrapping once.
      if (const Texture* t = store.Get(tex); t && !t->options.wrap) store.SetOptions(tex, {true, t->options.linear});
    }
    draw(tex, f.min, f.min + f.size, uvMin, uvMax, Multiply(raw->color, tint));
  }

  if (text && text->enabled() && !text->text.empty() && text->fontSize > 0) {
    // Rasterized at the canvas scale only: a pulsing scale stretches the quad, not the cache.
    const TextPlace p = PlaceOf(*text, k, f.size);
    const int column = p.column, row = p.row;
    const GlyphAtlas::Layout& t = LayOut(store, text->text, p.pixelSize, p.wrapWidth, column)->layout;
    store.glyphs().Use(t);  // its pages stay while it is drawn
    if (!t.quads.empty()) {
      const Vec2 size{static_cast<float>(t.width) / k, static_cast<float>(t.height) / k};
      const float x = column == 0 ? f.min.x : column == 1 ? f.min.x + (f.size.x - size.x) * 0.5f : f.min.x + f.size.x - size.x;
      const float top = f.min.y + f.size.y;
      const float y = row == 0 ? top - size.y : row == 1 ? f.min.y + (f.size.y - size.y) * 0.5f : f.min.y;
      // Whole pixels keep glyph edges crisp at scale 1. The box's top-left corner, then each
      // glyph below and right of it (layout pixels run downward).
      const Vec2 corner{std::round(x * k) / k, std::round((y + size.y) * k) / k};
      const Color c = Multiply(text->color, tint);
      for (const GlyphAtlas::Quad& q : t.quads) {
        draw(q.texture, {corner.x + q.min.x / k, corner.y - q.max.y / k}, {corner.x + q.max.x / k, corner.y - q.min.y / k},
             q.uvMin, q.uvMax, c, kInk);
      }
    }
  }

  // The gamepad and keyboard focus: a bright frame just outside the button or slider, drawn over it.
  const Button* button = o.GetComponent<Button>();
  const Slider* slider = o.GetComponent<Slider>();
  if ((button && button->focused) || (slider && slider->focused)) {
    constexpr float kGap = 8, kWidth = 7;
    constexpr Color kFocus{1.0f, 0.88f, 0.25f, 1};
    const Vec2 a = f.min - Vec2{kGap, kGap}, c = f.min + f.size + Vec2{kGap, kGap};
    draw(white, a, {c.x, a.y + kWidth}, whiteUv, whiteUv, kFocus);
    draw(white, {a.x, c.y - kWidth}, c, whiteUv, whiteUv, kFocus);
    draw(white, a, {a.x + kWidth, c.y}, whiteUv, whiteUv, kFocus);
    draw(white, {c.x - kWidth, a.y}, c, whiteUv, whiteUv, kFocus);
  }
}

}  // namespace tether
