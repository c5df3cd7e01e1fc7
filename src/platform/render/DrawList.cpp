#include "platform/render/DrawList.h"

#include <algorithm>
#include <cmath>

namespace tether {

namespace {
// A quad's two triangles over its four vertices from `first` on.
void QuadIndices(std::uint32_t* out, std::uint32_t first) {
  out[0] = first;
  out[1] = first + 1;
  out[2] = first + 2;
  out[3] = first;
  out[4] = first + 2;
  out[5] = first + 3;
}

// The slots a quad of `texture` drawn with `material` fills: a glyph's texture is the ink.
struct Slots {
  TextureId colour, ink;
};
Slots SlotsOf(TextureId texture, MaterialId material) {
  return material == kInk ? Slots{kNoTexture, texture} : Slots{texture, kNoTexture};
}

// What a vertex tells the shader about how it draws.
void MarkVertices(DrawVertex* v, std::size_t count, MaterialId material) {
  const std::uint8_t additive = material == kAdditive ? 1 : 0, ink = material == kInk ? 1 : 0;
  for (std::size_t i = 0; i < count; ++i) {
    v[i].additive = additive;
    v[i].ink = ink;
  }
}
}  // namespace

DrawList::DrawList() {
  // Glyphs are a quad each, and an interface canvas is one batch: room for a full panel of text.
  vertices_.reserve(8192);
  indices_.reserve(12288);
  batches_.reserve(64);
  mergedScratch_.reserve(64);
  order_.reserve(64);
  // Per-batch index lists made now: a frame with more batches than any before would make one.
  pendingIndices_.resize(48);
  for (auto& p : pendingIndices_) p.reserve(2048);
}

void DrawList::Clear() {
  vertices_.clear();
  indices_.clear();
  batches_.clear();
  for (auto& p : pendingIndices_) p.clear();
  sequence_ = 0;
  finished_ = false;
  postProcess.clear();
  restingPostProcess.clear();
}

std::uint32_t DrawList::PackColor(Color c) {
  return PackChannel(c.r) | PackChannel(c.g) << 8 | PackChannel(c.b) << 16 | PackChannel(c.a) << 24;
}

DrawBatch& DrawList::BatchFor(DrawSpace space, int sortLayer, int sortOrder, TextureId texture, MaterialId material) {
  const Slots slots = SlotsOf(texture, material);
  // Consecutive submissions with the same place and textures that fit share a batch; that is
  // the common case for a sorted walk over sprites of one atlas and the text over them.
  if (!batches_.empty()) {
    DrawBatch& last = batches_.back();
    if (last.space == space && last.sortLayer == sortLayer && last.sortOrder == sortOrder &&
        last.Takes(slots.colour, slots.ink)) {
      last.Join(slots.colour, slots.ink);
      return last;
    }
  }
  DrawBatch b;
  b.space = space;
  b.sortLayer = sortLayer;
  b.sortOrder = sortOrder;
  b.sequence = sequence_++;
  b.texture = slots.colour;
  b.ink = slots.ink;
  batches_.push_back(b);
  // Keep the per-batch index vectors (and their capacity) from frame to frame.
  if (pendingIndices_.size() < batches_.size()) pendingIndices_.emplace_back().reserve(2048);
  pendingIndices_[batches_.size() - 1].clear();
  return batches_.back();
}

void DrawList::AddQuad(DrawSpace space, int sortLayer, int sortOrder, TextureId texture, const Vec2 corners[4],
                       const Vec2 uvs[4], Color color, MaterialId material) {
  AddQuad(space, sortLayer, sortOrder, texture, corners, uvs, PackColor(color), material);
}

void DrawList::AddQuad(DrawSpace space, int sortLayer, int sortOrder, TextureId texture, const Vec2 corners[4],
                       const Vec2 uvs[4], std::uint32_t rgba, MaterialId material) {
  if (finished_) return;  // the batches are final until Clear(); see Finish()
  BatchFor(space, sortLayer, sortOrder, texture, material);
  auto& idx = pendingIndices_[batches_.size() - 1];
  const std::size_t first = vertices_.size(), at = idx.size();
  const std::uint8_t additive = material == kAdditive ? 1 : 0, ink = material == kInk ? 1 : 0;
  // Grown once a quad, then written in place (push_back would check the room for every vertex).
  vertices_.resize(first + 4);
  DrawVertex* v = vertices_.data() + first;
  for (int i = 0; i < 4; ++i) v[i] = {corners[i].x, corners[i].y, uvs[i].x, uvs[i].y, rgba, additive, ink};
  idx.resize(at + 6);
  QuadIndices(idx.data() + at, static_cast<std::uint32_t>(first));
}

void DrawList::EndQuads(DrawSpace space, int sortLayer, int sortOrder, TextureId texture, std::size_t firstVertex,
                        std::size_t quads, MaterialId material) {
  if (quads == 0) return;  // no batch for nothing: the next quads may still join the last one
  BatchFor(space, sortLayer, sortOrder, texture, material);
  MarkVertices(vertices_.data() + firstVertex, vertices_.size() - firstVertex, material);
  auto& idx = pendingIndices_[batches_.size() - 1];
  const std::size_t at = idx.size();
  idx.resize(at + 6 * quads);
  std::uint32_t* out = idx.data() + at;
  for (auto v = static_cast<std::uint32_t>(firstVertex), end = static_cast<std::uint32_t>(vertices_.size()); v < end;
       v += 4, out += 6) {
    QuadIndices(out, v);
  }
}

void DrawList::AddRect(DrawSpace space, int sortLayer, int sortOrder, TextureId texture, Vec2 center, Vec2 size,
                       float degrees, Color color, bool flipX, MaterialId material) {
  AddRect(space, sortLayer, sortOrder, texture, center, size, degrees, color, flipX, {0, 0}, {1, 1}, material);
}

void DrawList::AddRect(DrawSpace space, int sortLayer, int sortOrder, TextureId texture, Vec2 center, Vec2 size,
                       float degrees, Color color, bool flipX, Vec2 uvMin, Vec2 uvMax, MaterialId material) {
  const Vec2 h = size * 0.5f;
  // In world space y grows upward, on the screen downward; the texture's top row (v = uvMin.y)
  // goes to the top of the picture either way.
  const float top = space == DrawSpace::World ? h.y : -h.y;
  Vec2 local[4] = {{-h.x, -top}, {h.x, -top}, {h.x, top}, {-h.x, top}};
  Vec2 corners[4];
  if (degrees != 0) {
    const float c = std::cos(degrees * kDegToRad), s = std::sin(degrees * kDegToRad);
    for (int i = 0; i < 4; ++i) {
      corners[i] = {center.x + local[i].x * c - local[i].y * s, center.y + local[i].x * s + local[i].y * c};
    }
  } else {
    for (int i = 0; i < 4; ++i) corners[i] = center + local[i];
  }
  float u0 = uvMin.x, u1 = uvMax.x;
  if (flipX) std::swap(u0, u1);
  const Vec2 uvs[4] = {{u0, uvMax.y}, {u1, uvMax.y}, {u1, uvMin.y}, {u0, uvMin.y}};
  AddQuad(space, sortLayer, sortOrder, texture, corners, uvs, color, material);
}

void DrawList::AddMesh(DrawSpace space, int sortLayer, int sortOrder, TextureId texture,
                       const std::vector<DrawVertex>& vertices, const std::vector<std::uint32_t>& indices,
                       MaterialId material) {
  if (finished_ || vertices.empty() || indices.size() < 3) return;
  BatchFor(space, sortLayer, sortOrder, texture, material);
  auto& idx = pendingIndices_[batches_.size() - 1];
  const auto base = static_cast<std::uint32_t>(vertices_.size());
  vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
  MarkVertices(vertices_.data() + base, vertices.size(), material);
  const std::size_t whole = indices.size() - indices.size() % 3;
  for (std::size_t i = 0; i < whole; ++i) {
    if (indices[i] < vertices.size()) {
      idx.push_back(base + indices[i]);
    } else {
      idx.push_back(base);  // a bad index degenerates its triangle instead of reading past the mesh
    }
  }
}

void DrawList::Finish() {
  if (finished_) return;
  finished_ = true;
  // World before screen (UI on top), then layer, order and submission.
  order_.resize(batches_.size());
  for (std::uint32_t i = 0; i < order_.size(); ++i) order_[i] = i;
  // Submission order makes every key unique, so a plain sort gives the stable order (and, unlike
  // std::stable_sort, needs no buffer).
  std::sort(order_.begin(), order_.end(), [this](std::uint32_t a, std::uint32_t b) {
    const DrawBatch& x = batches_[a];
    const DrawBatch& y = batches_[b];
    if (x.space != y.space) return x.space < y.space;
    if (x.sortLayer != y.sortLayer) return x.sortLayer < y.sortLayer;
    if (x.sortOrder != y.sortOrder) return x.sortOrder < y.sortOrder;
    return x.sequence < y.sequence;
  });
  // The merged list goes into last frame's spare vector, so steady frames allocate nothing.
  std::vector<DrawBatch>& merged = mergedScratch_;
  merged.clear();
  indices_.clear();
  for (std::uint32_t i : order_) {
    const DrawBatch& b = batches_[i];
    const auto& idx = pendingIndices_[i];
    if (idx.empty()) continue;
    // Neighbours in draw order whose textures fit draw in one call without changing the picture.
    if (!merged.empty() && merged.back().space == b.space && merged.back().Takes(b.texture, b.ink)) {
      merged.back().Join(b.texture, b.ink);
      merged.back().indexCount += static_cast<std::uint32_t>(idx.size());
    } else {
      DrawBatch m = b;
      m.firstIndex = static_cast<std::uint32_t>(indices_.size());
      m.indexCount = static_cast<std::uint32_t>(idx.size());
      merged.push_back(m);
    }
    indices_.insert(indices_.end(), idx.begin(), idx.end());
  }
  batches_.swap(merged);
}

}  // namespace tether
