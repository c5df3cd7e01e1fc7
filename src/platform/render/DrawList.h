#pragma once
// What one frame draws, built on the CPU by the renderers and widgets (also headless) and
// consumed by a backend: textured quads and triangle meshes in world or screen space, sorted
// by layer and order, batched by texture (each vertex carries its blend), then the camera's
// post-processing.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace tether {

class Material;

/// Index into the TextureStore; 0 is a 1×1 white texture.
using TextureId = std::uint32_t;
/// How a quad or mesh draws onto the picture: kAlphaBlend (0, normal sprites), kAdditive
/// (glows), or kInk: a glyph, white ink whose coverage is the red channel of its texture (an
/// 8-bit texture, TextureOptions::ink), covering as kAlphaBlend does. Its vertices carry it, so
/// glows, sprites and the text over them draw in one call: a batch samples one colour texture
/// and one ink texture.
using MaterialId = std::uint32_t;
inline constexpr MaterialId kAlphaBlend = 0;
inline constexpr MaterialId kAdditive = 1;
inline constexpr MaterialId kInk = 2;
/// A batch's texture slot that none of its quads uses (yet).
inline constexpr TextureId kNoTexture = ~TextureId{0};

enum class DrawSpace : std::uint8_t {
  World,   ///< world units, through the camera
  Screen,  ///< pixels of the current screen, origin top-left (UI)
};

struct DrawVertex {
  float x, y;         ///< world units or screen pixels
  float u, v;         ///< texture coordinates, 0..1 (may exceed 1 on wrapping textures), v down
  std::uint32_t rgba; ///< vertex colour, 8 bits per channel, r in the low byte
  std::uint8_t additive = 0;  ///< 1: the light adds to the picture (kAdditive), 0: it covers it
  std::uint8_t ink = 0;       ///< 1: the batch's ink texture gives its coverage (kInk)
  std::uint8_t unused[2] = {0, 0};
};

/// A run of triangles that share their textures and a place in the sort.
struct DrawBatch {
  DrawSpace space = DrawSpace::World;
  int sortLayer = 0;        ///< sorting layer (background < default < foreground)
  int sortOrder = 0;        ///< order within the layer
  std::uint32_t sequence = 0;  ///< submission order, breaks ties
  TextureId texture = 0;           ///< what its quads sample (kNoTexture: only glyphs)
  TextureId ink = kNoTexture;      ///< what its glyphs (kInk) sample; kNoTexture: none
  std::uint32_t firstIndex = 0, indexCount = 0;

  /// Whether quads that sample `colour` and `inkTexture` may join it: no slot would hold two.
  bool Takes(TextureId colour, TextureId inkTexture) const {
    return (texture == colour || texture == kNoTexture || colour == kNoTexture) &&
           (ink == inkTexture || ink == kNoTexture || inkTexture == kNoTexture);
  }
  /// Fills the slots that were free.
  void Join(TextureId colour, TextureId inkTexture) {
    if (texture == kNoTexture) texture = colour;
    if (ink == kNoTexture) ink = inkTexture;
  }
};

/// The world rectangle the camera shows and what fills the picture before anything is drawn.
struct DrawView {
  Vec2 center{0, 0};       ///< world units
  Vec2 halfSize{9.6f, 5.4f};  ///< half width and half height of the view, world units
  Color background{0.1f, 0.1f, 0.15f, 1};
};

class DrawList {
 public:
  /// Room for a level's frame from the start, so that frames do not grow the buffers one by one.
  DrawList();
  void Clear();

  /// A quad from four corners (counter-clockwise from bottom-left) with matching uvs.
  void AddQuad(DrawSpace space, int sortLayer, int sortOrder, TextureId texture, const Vec2 corners[4],
               const Vec2 uvs[4], Color color, MaterialId material = 0);
  /// The same with the colour already packed (PackColor), for callers that draw many quads
  /// whose colours share most channels.
  void AddQuad(DrawSpace space, int sortLayer, int sortOrder, TextureId texture, const Vec2 corners[4],
               const Vec2 uvs[4], std::uint32_t rgba, MaterialId material = 0);
  /// An axis-aligned rectangle rotated by `degrees` about its centre, covering uv 0..1.
  void AddRect(DrawSpace space, int sortLayer, int sortOrder, TextureId texture, Vec2 center, Vec2 size,
               float degrees, Color color, bool flipX = false, MaterialId material = 0);
  /// The same with a sub-rectangle of the texture (atlas sprites): uvMin is the top-left texel
  /// corner, uvMax the bottom-right one.
  void AddRect(DrawSpace space, int sortLayer, int sortOrder, TextureId texture, Vec2 center, Vec2 size,
               float degrees, Color color, bool flipX, Vec2 uvMin, Vec2 uvMax, MaterialId material = 0);
  /// Triangles over `vertices` (three indices each); indices refer to the given vertices.
  void AddMesh(DrawSpace space, int sortLayer, int sortOrder, TextureId texture, const std::vector<DrawVertex>& vertices,
               const std::vector<std::uint32_t>& indices, MaterialId material = 0);

  /// Up to `most` quads of one state written in place: `write(DrawVertex* out)` fills four vertices
  /// a quad (in AddQuad's corner order, `additive` and `ink` left to the list) and returns how many quads it
  /// wrote. For renderers of many small quads (particles), which skip AddQuad's per-quad checks.
  template <class Write>
  void AddQuads(DrawSpace space, int sortLayer, int sortOrder, TextureId texture, std::size_t most, MaterialId material,
                Write&& write) {
    if (finished_ || most == 0) return;
    const std::size_t base = vertices_.size();
    vertices_.resize(base + 4 * most);
    const std::size_t written = std::min<std::size_t>(write(vertices_.data() + base), most);
    vertices_.resize(base + 4 * written);
    EndQuads(space, sortLayer, sortOrder, texture, base, written, material);
  }

  /// Sorts and merges neighbouring batches with the same state; backends draw batches() in order.
  /// Once per frame: add nothing more until the next Clear().
  void Finish();

  const std::vector<DrawVertex>& vertices() const { return vertices_; }
  const std::vector<std::uint32_t>& indices() const { return indices_; }
  const std::vector<DrawBatch>& batches() const { return batches_; }
  /// Draw calls this frame would take (after Finish), full-screen passes not counted.
  std::size_t drawCalls() const { return batches_.size(); }

  /// The camera of the frame (set by the frame renderer; Clear keeps it).
  DrawView view;
  /// Full-screen passes run over the finished picture, in order (the camera's chain).
  std::vector<std::shared_ptr<const Material>> postProcess;
  /// The chain's resting passes: not run this frame; a backend may get their shaders ready.
  std::vector<std::shared_ptr<const Material>> restingPostProcess;

  static std::uint32_t PackColor(Color c);
  /// One channel of PackColor, 0..255 (not yet shifted into place), rounded half away from zero
  /// as std::lround would, without its library call: in double the half is added exactly, so
  /// truncating gives the rounded value of any float from 0 to 255.
  static std::uint32_t PackChannel(float v) {
    const float scaled = Clamp(v, 0.0f, 1.0f) * 255.0f;
    if (!(scaled > 0)) return 0;  // also NaN
    return static_cast<std::uint32_t>(static_cast<double>(scaled) + 0.5);
  }

 private:
  void EndQuads(DrawSpace space, int sortLayer, int sortOrder, TextureId texture, std::size_t firstVertex,
                std::size_t quads, MaterialId material);
  DrawBatch& BatchFor(DrawSpace space, int sortLayer, int sortOrder, TextureId texture, MaterialId material);
  std::vector<DrawVertex> vertices_;
  std::vector<std::uint32_t> indices_;
  std::vector<DrawBatch> batches_;
  std::vector<std::vector<std::uint32_t>> pendingIndices_;  // per batch until Finish
  std::vector<std::uint32_t> order_;                        // scratch for Finish
  std::vector<DrawBatch> mergedScratch_;                    // Finish merges into it, then swaps
  std::uint32_t sequence_ = 0;
  bool finished_ = false;
};

}  // namespace tether
