#pragma once
// Draws a finished DrawList with OpenGL ES 3.0 (or desktop GL 3.3): one vertex and one index
// upload per frame, one draw call per batch, then the camera's post-processing passes through
// render textures, the last of them onto the window. A screenshot reads the window's back
// buffer before the swap, so it is exactly what is shown.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <epoxy/gl.h>

#include "platform/render/DrawList.h"
#include "platform/sdl/GlProgram.h"
#include "platform/system/ProgramBinaryCache.h"

namespace tether {

class Material;
class TextureStore;
struct Texture;

class GlRenderer {
 public:
  GlRenderer() = default;
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;
  ~GlRenderer();

  /// Needs a current context; false (with `error`) when the built-in shaders fail. Programs
  /// are kept in `binaries` for the next start, and taken from there when the driver is the same.
  bool Init(bool desktopGl, std::string& error, ProgramBinaryCache binaries = ProgramBinaryCache());
  /// Whether the sprite program came from the cache of binaries.
  bool programsFromCache() const { return sprite_.fromCache() && spriteInk_.fromCache(); }
  /// Draws into a view of `width`×`height` pixels whose top-left corner sits at `viewX`,
  /// `viewY` of a window of `windowWidth`×`windowHeight`; the bars around it are black.
  /// GPU-only textures give their texels to the upload (TextureStore::TakePixels).
  void Draw(const DrawList& list, TextureStore& textures, int width, int height, int viewX = 0, int viewY = 0,
            int windowWidth = 0, int windowHeight = 0);
  /// A GPU-only texture whose texels are read in bands as it is uploaded (Texture::readRows),
  /// as the store had it when the copy was taken.
  struct StreamedTexture {
    TextureId id = 0;
    int width = 0, height = 0;
    bool linear = true, wrap = false;
    bool ink = false;  ///< one byte a texel (TextureOptions::ink)
    std::uint64_t version = 0;
    std::function<bool(int first, int count, std::uint8_t* out)> readRows;
  };
  /// Does ahead what the first frame would: uploads `streamed` and draws once with the sprite
  /// program as the frame draws it (onto the window of `windowWidth` × `windowHeight`, a view
  /// of `width` × `height`): Mesa's software GL builds a program's machine code at its first
  /// draw. Uses no texture store, so a worker may change one meanwhile; what it adds (new
  /// glyphs) the first frame uploads.
  void Prepare(const std::vector<StreamedTexture>& streamed, int width, int height, int windowWidth, int windowHeight);
  /// The whole window as the last Draw left it, bars included, RGBA rows from the top; call
  /// it before the swap. False before the first frame.
  bool ReadPicture(std::vector<std::uint8_t>& rgba, int& width, int& height);

 private:
  struct GlTexture {
    GLuint id = 0;
    std::uint64_t version = 0;
    std::uint64_t patchSerial = 0;  // the newest patch uploaded
  };
  struct Target {
    GLuint fbo = 0, texture = 0;
    int width = 0, height = 0;
  };
  struct PostProgram {
    std::unique_ptr<GlProgram> program;
    bool failed = false;
    bool warmed = false;  // drawn once while its pass rested
  };

  GLuint TextureFor(TextureStore& textures, TextureId id);
  /// Uploads the patches of `t` newer than the ones `gl` has; the texture is bound.
  void UploadPatches(const Texture& t, GlTexture& gl);
  /// Allocates the bound texture and fills it from `readRows` a band at a time; false (the
  /// texels then come from elsewhere) when a band cannot be read.
  bool UploadInBands(int width, int height, bool ink, const std::function<bool(int, int, std::uint8_t*)>& readRows);
  /// Gives the bound texture its size and format (RGBA8, or R8 for ink) and `texels` (or none).
  static void Allocate(int width, int height, bool ink, const std::uint8_t* texels);
  /// Filtering and wrapping of the bound texture.
  static void SetSampling(bool linear, bool wrap);
  /// Premultiplies RGBA8 texels into scratch_ (or in place when `in` is scratch_ itself).
  const std::uint8_t* Premultiplied(const std::vector<std::uint8_t>& in);
  /// Deletes the GL textures of ids the store released since the last look.
  void FreeReleasedTextures(const TextureStore& store);
  void Resize(Target& t, int width, int height);
  /// One triangle of a sprite program in the corner of the bound target, sampling `texture`
  /// (and `ink` on the second unit, unless 0).
  void DrawWarmingTriangle(GlProgram& program, GLuint texture, GLuint ink);
  /// Builds and draws once the programs of the resting passes not yet drawn, in a view of
  /// `width` × `height` (after the first frame: a start does not wait for an effect that is
  /// not showing).
  void WarmRestingPasses(const DrawList& list, TextureStore& textures, int width, int height);
  /// Draws into `t` from now on: a render texture whole, the window (fbo 0) inside the view.
  void BindTarget(const Target& t);
  /// Draws the batches of one space into the bound target; the world's pass clears it first.
  void DrawBatches(const DrawList& list, TextureStore& textures, int width, int height, DrawSpace space);
  void RunPass(const Material& material, TextureStore& textures, const Target& source, const Target& dest);
  GlProgram& ProgramFor(const Material& material);

  bool desktop_ = false;
  ProgramBinaryCache binaries_;
  std::string driver_;  // vendor, renderer and version: whose binaries the cache holds
  GlProgram sprite_, spriteInk_, copy_;  // sprites; sprites and glyphs; a failed effect's stand-in
  GLuint vao_ = 0, vbo_ = 0, ibo_ = 0, emptyVao_ = 0;
  std::vector<GlTexture> textures_;
  // The colour texture sampled last, which a batch of text alone keeps bound.
  TextureId lastColour_ = 0;
  Target scene_, ping_;
  Target window_;  // fbo 0: the view on the window
  std::map<std::string, PostProgram> postPrograms_;  // by shader source
  std::vector<std::uint8_t> scratch_;  // premultiplied texels on their way to the driver
  static constexpr std::size_t kKeptScratchBytes = 256 * 1024;  // text and small textures reuse it
  static constexpr std::size_t kBandBytes = 512 * 1024;  // of a texture read in bands as it is uploaded
  std::uint64_t seenReleases_ = 0;
  int viewX_ = 0, viewY_ = 0, windowWidth_ = 0, windowHeight_ = 0;
  bool drewOnce_ = false;
};

}  // namespace tether
