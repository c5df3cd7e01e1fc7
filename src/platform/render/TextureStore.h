#pragma once
// Every image the game draws, kept on the CPU as RGBA8 pixels (or a byte of ink a texel) and
// named: the procedural sprite atlas, the glyphs' pages, run-time textures (the ripple's wave
// profile) and the plain white texture 0. Each texture carries a version that grows on every whole change, so a
// backend uploads it again only when it changed; changes to a region (a new glyph) are patches
// that a backend uploads alone. A GPU-only texture gives its texels to the first backend that
// uploads it, and paints them again if another one asks.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/DrawList.h"
#include "platform/core/Math.h"

namespace tether {

/// How a texture is sampled.
struct TextureOptions {
  bool wrap = false;    ///< repeat outside 0..1 (scrolling backgrounds); false clamps to the edge
  bool linear = true;   ///< bilinear filtering; false picks the nearest texel
  bool gpuOnly = false; ///< a backend takes the texels when it uploads them (see TakePixels)
  /// The texels carry premultiplied alpha already, so a backend uploads them as they are (the
  /// atlas is premultiplied by its painters, off the thread that uploads). Patches stay straight.
  bool premultiplied = false;
  /// White ink of one 8-bit channel, its coverage (the glyphs' pages): texels, rows read and
  /// patches are a byte each, a quarter of RGBA's memory here and in the driver. Only ink
  /// patches (UpdateRegionInk) go into it; quads sample it with kInk.
  bool ink = false;
};

/// Straight to premultiplied alpha, RGBA8 (`in` may be `out`): filtering and blending of
/// premultiplied texels never darken edges.
void PremultiplyAlpha(const std::uint8_t* in, std::uint8_t* out, std::size_t bytes);

/// New texels for a region of a texture, in the order they were made.
struct TexturePatch {
  int x = 0, y = 0, width = 0, height = 0;  ///< texels, top-left origin
  std::uint64_t serial = 0;                 ///< grows with every patch of the store
  /// width × height × 4 bytes (RGBA, straight alpha), rows from the top; for white ink (a
  /// glyph's cell) width × height bytes, the ink's coverage: a quarter of the memory, kept as
  /// long as the texture.
  std::vector<std::uint8_t> pixels;
  bool ink = false;
  /// The patch's texels as premultiplied RGBA8 into `out` (width × height × 4 bytes).
  void Premultiplied(std::uint8_t* out) const;
};

struct Texture {
  std::string name;
  int width = 0, height = 0;            ///< texels
  std::vector<std::uint8_t> pixels;     ///< width × height × bytesPerTexel(), rows from the top
  TextureOptions options;
  std::uint64_t version = 0;            ///< grows on every whole change (0: released)
  /// Region updates since the last whole change, oldest first (already in `pixels` while
  /// the texture holds them).
  std::vector<TexturePatch> patches;
  std::uint64_t patchSerial = 0;        ///< serial of the newest patch, 0 while there is none
  /// Paints the whole texture again once a backend took its texels (null: it cannot).
  std::function<std::vector<std::uint8_t>()> repaint;
  /// Where a GPU-only texture made without texels reads them, a band of rows at a time
  /// (`first`, `count`, into count × width × bytesPerTexel() bytes), as a backend uploads it: no whole copy
  /// is held. False when they cannot be had: the backend asks `repaint` instead.
  std::function<bool(int first, int count, std::uint8_t* out)> readRows;

  /// 1 for an ink texture, else 4 (RGBA8).
  int bytesPerTexel() const { return options.ink ? 1 : 4; }
};

class GlyphAtlas;

/// A named picture inside a texture: an atlas cell, or a whole texture.
struct Sprite {
  TextureId texture = 0;
  Vec2 uvMin{0, 0}, uvMax{1, 1};  ///< top-left and bottom-right corners in texture coordinates
  Vec2 pixelSize{1, 1};           ///< size of the cell in texels
};

class TextureStore {
 public:
  TextureStore();
  ~TextureStore();
  TextureStore(const TextureStore&) = delete;
  TextureStore& operator=(const TextureStore&) = delete;

  /// The store the game's renderers and widgets share; the procedural art is generated into
  /// it on first use.
  static TextureStore& Shared();
  /// Where the shared store keeps its painted sprite atlas between starts (see
  /// ProceduralArt::Generate); set before its first use. Empty (the default): painted every time.
  static void SetSharedArtCache(std::filesystem::path file);
  /// The shared store when something made it already, else null (nothing is painted).
  static TextureStore* SharedIfMade();

  /// A new texture; `pixels` holds w × h RGBA8 texels (a byte each for ink), rows from the top
  /// (empty: transparent).
  /// A name already in use now refers to the new texture.
  TextureId Create(std::string name, int width, int height, std::vector<std::uint8_t> pixels,
                   TextureOptions options = {});
  /// A GPU-only texture whose texels are read in bands by the backend that uploads it (see
  /// Texture::readRows); none are held by the store.
  TextureId CreateStreamed(std::string name, int width, int height, TextureOptions options,
                           std::function<bool(int first, int count, std::uint8_t* out)> readRows);
  /// A GPU-only ink texture (TextureOptions::ink), transparent until ink patches are written
  /// into it; the store holds none of its texels (a glyph page).
  TextureId CreateInk(std::string name, int width, int height);
  /// A texture with one 8-bit alpha channel (white texels of the given alpha).
  TextureId CreateAlpha(std::string name, int width, int height, const std::vector<std::uint8_t>& alpha,
                        TextureOptions options = {});
  /// Replaces the texels (and size) of a texture; false for an unknown id or a bad size.
  bool Update(TextureId id, int width, int height, std::vector<std::uint8_t> pixels);
  /// Writes `pixels` (w × h RGBA8, straight alpha) at x, y of the texture as a patch (into its
  /// texels premultiplied, where they are); false for an unknown id, an ink texture or a region
  /// that does not fit.
  bool UpdateRegion(TextureId id, int x, int y, int width, int height, std::vector<std::uint8_t> pixels);
  /// The same for white ink of the coverages `ink` (w × h bytes): a glyph's cell.
  bool UpdateRegionInk(TextureId id, int x, int y, int width, int height, std::vector<std::uint8_t> ink);
  /// Forgets the patches that lie wholly inside a region whose texels nothing samples any more
  /// (glyph cells given up): a backend that did not upload them yet never will, and a new one
  /// painting the texture afresh leaves them out. The newest serial stays as it was.
  void DropPatches(TextureId id, int x, int y, int width, int height);
  bool SetOptions(TextureId id, TextureOptions options);
  /// A GPU-only texture's texels, moved out to a backend that is uploading them; the texture
  /// keeps its size, version and patches. Empty for other textures and once taken.
  std::vector<std::uint8_t> TakePixels(TextureId id);
  /// How a GPU-only texture gets its texels back for a later upload.
  void SetRepaint(TextureId id, std::function<std::vector<std::uint8_t>()> repaint);
  /// Frees a run-time texture's texels; a later Create may hand its id out again (with a new
  /// version, so backends upload afresh). Texture 0 stays.
  void Release(TextureId id);
  /// Grows on every Release: a backend compares it with the last value it saw and then frees
  /// what it holds for released ids (Get gives null for them).
  std::uint64_t releases() const { return releases_; }

  /// The texture of that name, or 0 (white) when there is none.
  TextureId Find(std::string_view name) const;
  bool Has(std::string_view name) const;
  /// Null for an unknown or released id.
  const Texture* Get(TextureId id) const;
  /// Number of ids in use or free for reuse (texture 0 included); ids run from 0 to count() - 1.
  std::size_t count() const { return textures_.size(); }
  /// Textures alive now (texture 0 included).
  std::size_t live() const { return textures_.size() - free_.size(); }

  /// Names a region of a texture as a sprite (procedural atlas cells).
  void DefineSprite(std::string name, const Sprite& sprite);
  /// The named sprite; a texture of that name counts as a whole-texture sprite. Null when neither.
  const Sprite* FindSprite(std::string_view name) const;
  std::vector<std::string> SpriteNames() const;

  /// The glyphs of the interface's text, packed into this store's textures (made on first use).
  GlyphAtlas& glyphs();

 private:
  bool AddPatch(TextureId id, int x, int y, int width, int height, std::vector<std::uint8_t> pixels, bool ink);
  TextureId Add(Texture t);

  std::vector<Texture> textures_;
  std::map<std::string, TextureId, std::less<>> byName_;
  std::map<std::string, Sprite, std::less<>> sprites_;
  mutable std::map<std::string, Sprite, std::less<>> wholeTextureSprites_;
  std::uint64_t nextVersion_ = 1;
  std::vector<TextureId> free_;  // released ids, reused by Create
  std::uint64_t releases_ = 0;
  std::uint64_t nextPatchSerial_ = 1;
  std::unique_ptr<GlyphAtlas> glyphs_;
};

}  // namespace tether
