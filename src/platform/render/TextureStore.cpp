/*
 * Keeps the textures in a vector of slots whose index is the id handed out. Each way of making one
 * ends in Add, which picks a slot, stamps a version and binds the name. Whole changes take a new
 * version from a store-wide counter, while region changes queue a patch with its own serial and
 * leave the version alone. Release sets the version to 0, which the other methods read as "no such
 * texture", and offers the slot for reuse. Adding a texture may move the vector, so a pointer from
 * Get must not be kept across a creation.
 */
#include "platform/render/TextureStore.h"

#include <algorithm>
#include <atomic>
#include <utility>

#include "platform/render/GlyphAtlas.h"
#include "platform/render/ProceduralArt.h"

namespace tether {

// Adding 127 before dividing rounds to the nearest value: 100 at alpha 130 gives 13127 / 255 = 51,
// where plain truncation would give 50. Alpha is read before the texel is written, which is what
// lets both pointers be the same.
void PremultiplyAlpha(const std::uint8_t* in, std::uint8_t* out, std::size_t bytes) {
  for (std::size_t i = 0; i + 3 < bytes; i += 4) {
    const unsigned a = in[i + 3];
    out[i + 0] = static_cast<std::uint8_t>((in[i + 0] * a + 127) / 255);
    out[i + 1] = static_cast<std::uint8_t>((in[i + 1] * a + 127) / 255);
    out[i + 2] = static_cast<std::uint8_t>((in[i + 2] * a + 127) / 255);
    out[i + 3] = static_cast<std::uint8_t>(a);
  }
}

TextureStore::TextureStore() {
  free_.reserve(64);  // a release (an old text leaving the cache) then allocates nothing
  // Must be the first texture made: with no slots yet it gets id 0, the id that Find returns for
  // an unknown name and that Update, AddPatch and Release refuse to touch.
  Create("white", 1, 1, {255, 255, 255, 255}, {false, false});
}

// Defined here because the unique_ptr needs the complete GlyphAtlas to destroy it, and the header
// only declares that class.
TextureStore::~TextureStore() = default;

namespace {
std::atomic<TextureStore*> gShared{nullptr};
std::filesystem::path& SharedArtCache() {
  static std::filesystem::path file;
  return file;
}
}  // namespace

void TextureStore::SetSharedArtCache(std::filesystem::path file) { SharedArtCache() = std::move(file); }

// The static's initialiser runs once, even with several threads calling. The cache path is read
// inside it, so a path set later has no effect. gShared is stored only after Generate returns, so
// SharedIfMade gives null while the art is still being painted.
TextureStore& TextureStore::Shared() {
  static TextureStore* store = [] {
    auto* s = new TextureStore();  // lives for the process: backends may hold ids at exit
    ProceduralArt::Generate(*s, SharedArtCache());
    gShared = s;
    return s;
  }();
  return *store;
}

TextureStore* TextureStore::SharedIfMade() { return gShared.load(); }

TextureId TextureStore::Create(std::string name, int width, int height, std::vector<std::uint8_t> pixels,
                               TextureOptions options) {
  Texture t;
  t.name = std::move(name);
  t.width = width > 0 ? width : 1;
  t.height = height > 0 ? height : 1;
  t.options = options;
  // Short input is padded with zeros and long input cut, so the buffer matches the clamped size: a
  // 2 × 2 RGBA texture given no pixels gets 16 zero bytes. The options must be set first, since
  // bytesPerTexel depends on them.
  pixels.resize(static_cast<std::size_t>(t.width) * t.height * t.bytesPerTexel(), 0);
  t.pixels = std::move(pixels);
  return Add(std::move(t));
}

TextureId TextureStore::CreateStreamed(std::string name, int width, int height, TextureOptions options,
                                       std::function<bool(int first, int count, std::uint8_t* out)> readRows) {
  Texture t;
  t.name = std::move(name);
  t.width = width > 0 ? width : 1;
  t.height = height > 0 ? height : 1;
  options.gpuOnly = true;
  t.options = options;
  t.readRows = std::move(readRows);
  return Add(std::move(t));
}

TextureId TextureStore::CreateInk(std::string name, int width, int height) {
  // Clamped just as CreateStreamed clamps the width, so that the reader fills exactly count ×
  // width bytes, one a texel.
  const int rowBytes = width > 0 ? width : 1;
  return CreateStreamed(std::move(name), width, height, TextureOptions{false, true, true, true, true},
                        [rowBytes](int, int count, std::uint8_t* out) {
                          std::fill_n(out, static_cast<std::size_t>(count) * static_cast<std::size_t>(rowBytes), 0);
                          return true;
                        });
}

TextureId TextureStore::Add(Texture t) {
  // The counter never restarts, so a texture put into a reused slot has a version its former
  // occupant never had.
  t.version = nextVersion_++;
  TextureId id;
  if (!free_.empty()) {
    id = free_.back();
    free_.pop_back();
  } else {
    id = static_cast<TextureId>(textures_.size());
    textures_.emplace_back();
  }
  if (!t.name.empty()) {
    byName_[t.name] = id;
    // Drops the sprite cached for the name's previous texture; otherwise FindSprite would go on
    // returning the old id.
    wholeTextureSprites_.erase(t.name);
  }
  textures_[id] = std::move(t);
  return id;
}

TextureId TextureStore::CreateAlpha(std::string name, int width, int height, const std::vector<std::uint8_t>& alpha,
                                    TextureOptions options) {
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width > 0 ? width : 1) * (height > 0 ? height : 1) * 4);
  for (std::size_t i = 0; i < rgba.size() / 4; ++i) {
    rgba[i * 4 + 0] = rgba[i * 4 + 1] = rgba[i * 4 + 2] = 255;
    // Texels beyond the end of a short `alpha` become transparent, and surplus alpha values are
    // ignored.
    rgba[i * 4 + 3] = i < alpha.size() ? alpha[i] : 0;
  }
  return Create(std::move(name), width, height, std::move(rgba), options);
}

bool TextureStore::Update(TextureId id, int width, int height, std::vector<std::uint8_t> pixels) {
  if (id == 0 || id >= textures_.size() || textures_[id].version == 0) return false;
  Texture& t = textures_[id];
  // Nothing is clamped or padded here, unlike in Create: a 4 × 2 texture needs exactly 32 bytes,
  // or 8 if it is ink. The format stays that of the existing options.
  if (width <= 0 || height <= 0 ||
      pixels.size() != static_cast<std::size_t>(width) * height * static_cast<std::size_t>(t.bytesPerTexel())) {
    return false;
  }
  t.width = width;
  t.height = height;
  t.pixels = std::move(pixels);
  t.readRows = nullptr;  // these texels replace what it read
  t.version = nextVersion_++;
  // The queued patches belonged to the texels just replaced; applied over the new ones they would
  // draw old content.
  t.patches.clear();
  t.patchSerial = 0;
  return true;
}

void TexturePatch::Premultiplied(std::uint8_t* out) const {
  if (!ink) {
    PremultiplyAlpha(pixels.data(), out, pixels.size());
    return;
  }
  for (const std::uint8_t a : pixels) {  // white at a coverage, premultiplied
    out[0] = out[1] = out[2] = out[3] = a;
    out += 4;
  }
}

bool TextureStore::UpdateRegion(TextureId id, int x, int y, int width, int height, std::vector<std::uint8_t> pixels) {
  return AddPatch(id, x, y, width, height, std::move(pixels), false);
}

bool TextureStore::UpdateRegionInk(TextureId id, int x, int y, int width, int height, std::vector<std::uint8_t> ink) {
  return AddPatch(id, x, y, width, height, std::move(ink), true);
}

// The patch is always queued, and also written into the CPU texels when the store still holds
// them. For streamed textures, or once TakePixels has emptied them, the queue is the only record
// of the change.
bool TextureStore::AddPatch(TextureId id, int x, int y, int width, int height, std::vector<std::uint8_t> pixels,
                            bool ink) {
  if (id == 0 || id >= textures_.size() || textures_[id].version == 0) return false;
  Texture& t = textures_[id];
  // Subtracting instead of adding x + width avoids integer overflow, as x is already known not to
  // be negative. In a texture 256 wide at x = 250, a width of 6 fits and 7 does not.
  if (width <= 0 || height <= 0 || x < 0 || y < 0 || width > t.width - x || height > t.height - y) return false;
  const std::size_t texels = static_cast<std::size_t>(width);
  if (pixels.size() != texels * static_cast<std::size_t>(height) * (ink ? 1 : 4)) return false;
  if (t.options.ink && !ink) return false;  // colour has no place in one channel of coverage
  TexturePatch p;
  p.x = x;
  p.y = y;
  p.width = width;
  p.height = height;
  p.pixels = std::move(pixels);
  p.ink = ink;
  if (!t.pixels.empty() && t.options.ink) {
    for (int r = 0; r < height; ++r) {
      const std::size_t at =
          static_cast<std::size_t>(y + r) * static_cast<std::size_t>(t.width) + static_cast<std::size_t>(x);
      std::copy_n(p.pixels.data() + texels * static_cast<std::size_t>(r), texels, &t.pixels[at]);
    }
  } else if (!t.pixels.empty()) {
    const std::size_t row = texels * 4;
    std::vector<std::uint8_t> rgba;
    // The copy in `pixels` has to match the texture's own format, while the patch keeps the form
    // it came in. A conversion buffer is filled only for ink or a premultiplied texture; a
    // straight RGBA patch is copied directly.
    if (ink || t.options.premultiplied) {
      rgba.resize(row * static_cast<std::size_t>(height));
      if (t.options.premultiplied) {
        p.Premultiplied(rgba.data());
      } else {
        for (std::size_t i = 0; i < p.pixels.size(); ++i) {
          rgba[i * 4] = rgba[i * 4 + 1] = rgba[i * 4 + 2] = 255;
          rgba[i * 4 + 3] = p.pixels[i];
        }
      }
    }
    const std::uint8_t* from = rgba.empty() ? p.pixels.data() : rgba.data();
    for (int r = 0; r < height; ++r) {
      const std::size_t at =
          static_cast<std::size_t>(y + r) * static_cast<std::size_t>(t.width) + static_cast<std::size_t>(x);
      std::copy_n(from + row * static_cast<std::size_t>(r), row, &t.pixels[at * 4]);
    }
  }
  // Serials start at 1, so a patchSerial of 0 can mean that there is no patch. The version is left
  // alone, as raising it would mark the whole texture as changed.
  p.serial = nextPatchSerial_++;
  t.patchSerial = p.serial;
  t.patches.push_back(std::move(p));
  return true;
}

void TextureStore::DropPatches(TextureId id, int x, int y, int width, int height) {
  if (id >= textures_.size() || textures_[id].version == 0) return;
  std::erase_if(textures_[id].patches, [&](const TexturePatch& p) {
    // Only patches wholly inside go; one that sticks out still holds texels in use. For a region
    // 32 wide at x = 0, a patch at x = 24 goes if it is 8 wide and stays if it is 9.
    return p.x >= x && p.y >= y && p.x + p.width <= x + width && p.y + p.height <= y + height;
  });
}

std::vector<std::uint8_t> TextureStore::TakePixels(TextureId id) {
  if (id >= textures_.size() || textures_[id].version == 0 || !textures_[id].options.gpuOnly) return {};
  return std::exchange(textures_[id].pixels, {});
}

void TextureStore::SetRepaint(TextureId id, std::function<std::vector<std::uint8_t>()> repaint) {
  if (id < textures_.size() && textures_[id].version != 0) textures_[id].repaint = std::move(repaint);
}

GlyphAtlas& TextureStore::glyphs() {
  if (!glyphs_) glyphs_ = std::make_unique<GlyphAtlas>(*this);
  return *glyphs_;
}

bool TextureStore::SetOptions(TextureId id, TextureOptions options) {
  if (id >= textures_.size() || textures_[id].version == 0) return false;
  textures_[id].options = options;
  // The texels and queued patches stay as they are; the new version alone tells a backend that the
  // texture changed.
  textures_[id].version = nextVersion_++;
  return true;
}

void TextureStore::Release(TextureId id) {
  if (id == 0 || id >= textures_.size() || textures_[id].version == 0) return;
  Texture& t = textures_[id];
  // The name may have passed to a newer texture. If "page" was made as id 3 and again as id 5,
  // releasing 3 must leave the name with 5.
  if (auto it = byName_.find(t.name); it != byName_.end() && it->second == id) byName_.erase(it);
  // Harmless if the name now belongs to another texture, since FindSprite builds the entry again
  // on demand.
  wholeTextureSprites_.erase(t.name);
  t.pixels.clear();
  t.pixels.shrink_to_fit();
  t.patches = {};
  t.patchSerial = 0;
  t.repaint = nullptr;
  t.readRows = nullptr;
  // Also makes a second Release of this id return early, so it cannot enter free_ twice and be
  // given to two textures.
  t.version = 0;
  free_.push_back(id);
  ++releases_;
}

TextureId TextureStore::Find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? 0 : it->second;
}

bool TextureStore::Has(std::string_view name) const { return byName_.find(name) != byName_.end(); }

const Texture* TextureStore::Get(TextureId id) const {
  if (id >= textures_.size() || textures_[id].version == 0) return nullptr;
  return &textures_[id];
}

void TextureStore::DefineSprite(std::string name, const Sprite& sprite) { sprites_[std::move(name)] = sprite; }

// Defined sprites win over a texture of the same name. A whole-texture sprite is built on first
// request and cached, so this const method writes to a mutable map. Map entries do not move, so
// the pointer holds until Add or Release erases that name's entry.
const Sprite* TextureStore::FindSprite(std::string_view name) const {
  if (auto it = sprites_.find(name); it != sprites_.end()) return &it->second;
  if (auto it = wholeTextureSprites_.find(name); it != wholeTextureSprites_.end()) return &it->second;
  auto tex = byName_.find(name);
  if (tex == byName_.end()) return nullptr;
  const Texture& t = textures_[tex->second];
  Sprite s{tex->second, {0, 0}, {1, 1}, {static_cast<float>(t.width), static_cast<float>(t.height)}};
  return &wholeTextureSprites_.emplace(std::string(name), s).first->second;
}

// Lists defined sprites only, in name order; textures that FindSprite would accept by name are
// left out.
std::vector<std::string> TextureStore::SpriteNames() const {
  std::vector<std::string> out;
  for (const auto& [name, s] : sprites_) out.push_back(name);
  return out;
}

}  // namespace tether
