#include "platform/render/GlyphAtlas.h"

#include <algorithm>
#include <bit>

#include "platform/render/RectPacker.h"
#include "platform/render/TextureStore.h"

namespace tether {

namespace {

constexpr int kPad = 1;  // transparent texels around a glyph, so bilinear filtering never bleeds

std::uint64_t KeyOf(char32_t codePoint, int pixelSize) {
  return static_cast<std::uint64_t>(static_cast<std::uint32_t>(pixelSize)) << 32 | codePoint;
}

// The next code point of `text` from `at`; a broken sequence reads as U+FFFD, one byte at a time.
char32_t NextCodePoint(std::string_view text, std::size_t& at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
  if (length == 0 || at + static_cast<std::size_t>(length) > text.size()) {
    ++at;
    return 0xFFFD;
  }
  char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
  for (int i = 1; i < length; ++i) {
    const unsigned char c = byte(at + static_cast<std::size_t>(i));
    if ((c & 0xC0) != 0x80) {
      ++at;
      return 0xFFFD;
    }
    cp = cp << 6 | (c & 0x3F);
  }
  at += static_cast<std::size_t>(length);
  return cp;
}

bool IsSpace(char32_t c) { return c == ' ' || c == '\t' || c == '\r'; }

}  // namespace

GlyphAtlas::GlyphAtlas(TextureStore& store)
    : store_(store), fontGeneration_(TextRasterizer::Shared().fontGeneration()) {}
GlyphAtlas::~GlyphAtlas() = default;

void GlyphAtlas::AddRegion(TextureId texture, int x, int y, int width, int height) {
  const Texture* t = store_.Get(texture);
  if (!t || width <= 0 || height <= 0 || x < 0 || y < 0 || x + width > t->width || y + height > t->height) return;
  Page page;
  page.texture = texture;
  page.x = x;
  page.y = y;
  page.textureWidth = t->width;
  page.textureHeight = t->height;
  page.packer = std::make_unique<RectPacker>(width, height);
  // Lent regions come before the pages of its own, whose glyphs move up a slot.
  if (pages_.size() >= kMaxPages) return;
  for (auto& [key, glyph] : glyphs_) {
    if (glyph.texture && glyph.page >= lentRegions_) ++glyph.page;
  }
  ++generation_;
  pages_.insert(pages_.begin() + static_cast<std::ptrdiff_t>(lentRegions_++), std::move(page));
}

void GlyphAtlas::Sync() {
  if (TextRasterizer::Shared().fontGeneration() == fontGeneration_) return;
  fontGeneration_ = TextRasterizer::Shared().fontGeneration();
  // Another font: every cell is stale. Lent regions are emptied for new glyphs (each cell
  // brings its own transparent border); own pages go.
  glyphs_.clear();
  ++generation_;
  for (std::size_t i = lentRegions_; i < pages_.size(); ++i) store_.Release(pages_[i].texture);
  pages_.resize(lentRegions_);
  for (Page& p : pages_) {
    const int w = p.packer->width(), h = p.packer->height();
    p.packer = std::make_unique<RectPacker>(w, h);
    store_.DropPatches(p.texture, p.x, p.y, w, h);
    p.lastUsed = 0;
  }
}

void GlyphAtlas::Evict(std::size_t slot) {
  Page& p = pages_[slot];
  std::erase_if(glyphs_, [&](const auto& entry) { return entry.second.texture != 0 && entry.second.page == slot; });
  const int w = p.packer->width(), h = p.packer->height();
  p.packer = std::make_unique<RectPacker>(w, h);
  store_.DropPatches(p.texture, p.x, p.y, w, h);
  ++generation_;
  ++evictions_;
}

void GlyphAtlas::AddPage() {
  Page page;
  page.texture = store_.CreateInk("glyphs-" + std::to_string(pages_.size()), kPageSize, kPageSize);
  page.textureWidth = page.textureHeight = kPageSize;
  page.packer = std::make_unique<RectPacker>(kPageSize, kPageSize);
  pages_.push_back(std::move(page));
}

bool GlyphAtlas::PlaceIn(std::size_t slot, const GlyphMask& mask, Glyph& glyph) {
  Page& page = pages_[slot];
  const int w = mask.width + 2 * kPad, h = mask.height + 2 * kPad;
  int x = 0, y = 0;
  if (!page.packer->Pack(w, h, x, y)) return false;
  x += page.x;
  y += page.y;
  // The cell with its transparent border: space given back by an eviction may hold old ink.
  std::vector<std::uint8_t> ink(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
  for (int row = 0; row < mask.height; ++row) {
    std::copy_n(&mask.alpha[static_cast<std::size_t>(row) * static_cast<std::size_t>(mask.width)], mask.width,
                &ink[static_cast<std::size_t>(row + kPad) * static_cast<std::size_t>(w) + kPad]);
  }
  store_.UpdateRegionInk(page.texture, x, y, w, h, std::move(ink));
  x += kPad;
  y += kPad;
  const float tw = static_cast<float>(page.textureWidth), th = static_cast<float>(page.textureHeight);
  glyph.texture = page.texture;
  glyph.page = static_cast<std::uint8_t>(slot);
  glyph.uvMin = {static_cast<float>(x) / tw, static_cast<float>(y) / th};
  glyph.uvMax = {static_cast<float>(x + mask.width) / tw, static_cast<float>(y + mask.height) / th};
  page.lastUsed = tick_;
  return true;
}

bool GlyphAtlas::Place(const GlyphMask& mask, Glyph& glyph) {
  for (std::size_t slot = 0; slot < pages_.size(); ++slot) {
    if (PlaceIn(slot, mask, glyph)) return true;
  }
  const int w = mask.width + 2 * kPad, h = mask.height + 2 * kPad;
  // No room. Within the budget a new page; else the page used longest ago (that can hold the
  // glyph) is emptied, unless every one is in use this tick: then a page over the budget.
  std::size_t victim = pages_.size();
  for (std::size_t slot = 0; slot < pages_.size(); ++slot) {
    const Page& p = pages_[slot];
    if (p.lastUsed >= tick_ || p.packer->width() < w || p.packer->height() < h) continue;
    if (victim == pages_.size() || p.lastUsed < pages_[victim].lastUsed) victim = slot;
  }
  const bool withinBudget = pages_.size() - lentRegions_ < ownPageBudget_;
  if ((withinBudget || victim == pages_.size()) && pages_.size() < kMaxPages && w <= kPageSize && h <= kPageSize) {
    AddPage();
    return PlaceIn(pages_.size() - 1, mask, glyph);
  }
  if (victim == pages_.size()) return false;  // a glyph bigger than a page is not drawn
  Evict(victim);
  return PlaceIn(victim, mask, glyph);
}

const GlyphAtlas::Glyph* GlyphAtlas::Find(char32_t codePoint, int pixelSize) {
  Sync();
  const std::uint64_t key = KeyOf(codePoint, pixelSize);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) {
    if (it->second.texture) pages_[it->second.page].lastUsed = tick_;
    return &it->second;
  }
  GlyphMask mask;
  if (!TextRasterizer::Shared().RenderGlyph(codePoint, pixelSize, mask)) return nullptr;
  ++rasterized_;
  Glyph g;
  g.advance = mask.advance;
  g.extent = mask.extent;
  g.reach = mask.reach;
  if (mask.width > 0 && Place(mask, g)) {
    g.width = mask.width;
    g.height = mask.height;
    g.left = mask.left;
    g.top = mask.top;
  }
  return &glyphs_.emplace(key, g).first->second;
}

void GlyphAtlas::Use(const Layout& layout) {
  for (std::uint64_t bits = layout.pages; bits != 0; bits &= bits - 1) {
    const auto slot = static_cast<std::size_t>(std::countr_zero(bits));
    if (slot < pages_.size()) pages_[slot].lastUsed = tick_;
  }
}

void GlyphAtlas::Decode(std::string_view utf8) {
  codePoints_.clear();
  for (std::size_t at = 0; at < utf8.size();) codePoints_.push_back(NextCodePoint(utf8, at));
}

void GlyphAtlas::Warm(std::string_view utf8, int pixelSize) {
  if (pixelSize <= 0) return;
  Decode(utf8);
  for (char32_t c : codePoints_) {
    if (c != '\n') Find(c, pixelSize);
  }
}

void GlyphAtlas::Missing(std::string_view utf8, int pixelSize, std::vector<std::pair<char32_t, int>>& wanted) {
  Sync();
  if (pixelSize <= 0) return;
  Decode(utf8);
  for (char32_t c : codePoints_) {
    if (c != '\n' && !glyphs_.count(KeyOf(c, pixelSize))) wanted.emplace_back(c, pixelSize);
  }
}

int GlyphAtlas::Measure(std::size_t begin, std::size_t end, int pixelSize, int& shift) {
  int pen = 0, right = 0, leftmost = 0;
  for (std::size_t i = begin; i < end; ++i) {
    const Glyph* g = Find(codePoints_[i], pixelSize);
    if (!g) continue;
    leftmost = std::min(leftmost, pen + g->reach);
    right = std::max(right, pen + g->extent);
    pen += g->advance;
  }
  shift = -leftmost;
  return right + shift;
}

bool GlyphAtlas::Lay(std::string_view utf8, int pixelSize, int wrapWidth, TextRasterizer::Align align, Layout& out) {
  out.width = out.height = 0;
  out.quads.clear();
  out.pages = 0;
  FontMetrics metrics;
  if (utf8.empty() || pixelSize <= 0 || !TextRasterizer::Shared().Metrics(pixelSize, metrics)) return false;
  Decode(utf8);

  // Lines end after a "\n". With a wrap width a line also ends once as many glyphs as fit in
  // it (no wider than the width) are taken: after the last space or tab among them when there
  // is one, else in the middle of the word. Trailing spaces stay with their line and count in
  // its width.
  lines_.clear();
  const std::size_t n = codePoints_.size();
  std::size_t start = 0;
  do {
    std::size_t fits = n;  // glyphs that fit from `start`
    if (wrapWidth > 0) {
      int shift = 0;
      fits = 0;
      while (start + fits < n && Measure(start, start + fits + 1, pixelSize, shift) <= wrapWidth) ++fits;
    }
    std::size_t at = start, taken = 0, afterBreak = 0;
    bool sawBreak = false;
    while (at < n) {
      const char32_t c = codePoints_[at++];
      ++taken;
      if (c == '\n' || (wrapWidth > 0 && IsSpace(c))) {
        sawBreak = true;
        afterBreak = at;
        if (c == '\n') break;
      }
      if (taken == fits) break;
    }
    if (sawBreak && at < n) at = afterBreak;
    lines_.push_back({start, at});
    start = at;
  } while (start < n);

  int widest = 0;
  for (Span& line : lines_) {
    std::size_t visible = line.end;
    if (visible > line.begin && codePoints_[visible - 1] == '\n') --visible;
    line.end = visible;
    line.width = Measure(line.begin, visible, pixelSize, line.shift);
    widest = std::max(widest, line.width);
  }
  // A wrapped text's box is the wrap width, but for one left-aligned line, which keeps its own.
  const bool ownWidth = wrapWidth <= 0 || (lines_.size() == 1 && align == TextRasterizer::Align::Left);
  out.width = ownWidth ? widest : wrapWidth;
  out.height = metrics.lineSkip * static_cast<int>(lines_.size() - 1) + metrics.height;
  for (std::size_t l = 0; l < lines_.size(); ++l) {
    const Span& line = lines_[l];
    int pen = align == TextRasterizer::Align::Left    ? 0
              : align == TextRasterizer::Align::Right ? out.width - line.width
                                                      : out.width / 2 - line.width / 2;  // halves rounded apart
    pen += line.shift;
    const int top = metrics.lineSkip * static_cast<int>(l);
    for (std::size_t i = line.begin; i < line.end; ++i) {
      const Glyph* g = Find(codePoints_[i], pixelSize);
      if (!g) continue;
      if (g->texture) {
        const Vec2 min{static_cast<float>(pen + g->left), static_cast<float>(top + g->top)};
        out.quads.push_back({min, min + Vec2{static_cast<float>(g->width), static_cast<float>(g->height)}, g->uvMin,
                             g->uvMax, g->texture});
        out.pages |= std::uint64_t{1} << g->page;
      }
      pen += g->advance;
    }
  }
  return out.width > 0 || !out.quads.empty();
}

}  // namespace tether
