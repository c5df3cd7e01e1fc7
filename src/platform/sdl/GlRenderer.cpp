#include "platform/sdl/GlRenderer.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/StartupTrace.h"
#include "platform/render/Material.h"
#include "platform/render/TextureStore.h"

namespace tether {

namespace {

const char* kSpriteVertex = R"(#version 300 es
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aFlags;  // additive, ink
uniform vec4 uTransform;  // clip = position * xy + zw
out vec2 vUv;
out vec4 vColor;
out float vInk;
void main() {
  vUv = aUv;
  vInk = aFlags.y;
  // Premultiplied; an additive vertex writes alpha 0, so the same blend function adds its light.
  vColor = vec4(aColor.rgb * aColor.a, aColor.a * (1.0 - aFlags.x));
  gl_Position = vec4(aPos * uTransform.xy + uTransform.zw, 0.0, 1.0);
}
)";

// Textures are premultiplied on upload.
const char* kSpriteFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
in float vInk;
uniform sampler2D uTex;
out vec4 fragColor;
void main() { fragColor = texture(uTex, vUv) * vColor; }
)";

// The same for a batch with glyphs: a glyph's coverage in the ink texture's red channel is
// premultiplied white. Both textures are sampled at every fragment (a software rasterizer takes
// both sides of a branch), so batches without glyphs draw with the program above.
const char* kSpriteInkFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
in float vInk;
uniform sampler2D uTex;
uniform sampler2D uInk;
out vec4 fragColor;
void main() { fragColor = mix(texture(uTex, vUv), vec4(texture(uInk, vUv).r), vInk) * vColor; }
)";

// A triangle that covers the screen, from the vertex index alone.
const char* kFullScreenVertex = R"(#version 300 es
out vec2 vUv;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vUv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Used for the final copy to the window and in place of an effect that does not build. The sampler
// has the name that RunPass sets for every effect, so the two are interchangeable.
const char* kCopyFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
uniform sampler2D _MainTex;
out vec4 fragColor;
void main() { fragColor = texture(_MainTex, vUv); }
)";

}  // namespace

GlRenderer::~GlRenderer() {
  for (auto& t : textures_) {
    if (t.id) glDeleteTextures(1, &t.id);
  }
  for (Target* t : {&scene_, &ping_}) {
    if (t->fbo) glDeleteFramebuffers(1, &t->fbo);
    if (t->texture) glDeleteTextures(1, &t->texture);
  }
  glDeleteBuffers(1, &vbo_);
  glDeleteBuffers(1, &ibo_);
  glDeleteVertexArrays(1, &vao_);
  glDeleteVertexArrays(1, &emptyVao_);
}

bool GlRenderer::Init(bool desktopGl, std::string& error, ProgramBinaryCache binaries) {
  desktop_ = desktopGl;
  binaries_ = std::move(binaries);
  for (GLenum name : {GL_VENDOR, GL_RENDERER, GL_VERSION, GL_SHADING_LANGUAGE_VERSION}) {
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    driver_.append(text ? text : "").append(1, '\n');
  }
  if (!sprite_.Build(kSpriteVertex, kSpriteFragment, desktop_, error, &binaries_, driver_) ||
      !spriteInk_.Build(kSpriteVertex, kSpriteInkFragment, desktop_, error, &binaries_, driver_)) {
    return false;
  }
  for (GlProgram* p : {&sprite_, &spriteInk_}) {  // which unit each sampler reads, for good
    glUseProgram(p->id());
    glUniform1i(p->Uniform("uTex"), 0);
    if (p == &spriteInk_) glUniform1i(p->Uniform("uInk"), 1);
  }
  glUseProgram(0);
  glGenVertexArrays(1, &vao_);
  glGenVertexArrays(1, &emptyVao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ibo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  const auto stride = static_cast<GLsizei>(sizeof(DrawVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(DrawVertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(DrawVertex, u)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(DrawVertex, rgba)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 2, GL_UNSIGNED_BYTE, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(DrawVertex, additive)));
  glBindVertexArray(0);
  return true;
}


// The result lies in scratch_ and holds only until the next call, so pass it to GL at once.
const std::uint8_t* GlRenderer::Premultiplied(const std::vector<std::uint8_t>& in) {
  scratch_.resize(in.size());
  PremultiplyAlpha(in.data(), scratch_.data(), in.size());
  return scratch_.data();
}

void GlRenderer::UploadPatches(const Texture& t, GlTexture& gl) {
  if (gl.patchSerial == t.patchSerial) return;
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  for (const TexturePatch& p : t.patches) {
    if (p.serial <= gl.patchSerial) continue;
    if (t.options.ink) {  // only ink goes into an ink texture: its coverage as it is
      glTexSubImage2D(GL_TEXTURE_2D, 0, p.x, p.y, p.width, p.height, GL_RED, GL_UNSIGNED_BYTE, p.pixels.data());
      continue;
    }
    scratch_.resize(static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height) * 4);
    p.Premultiplied(scratch_.data());
    glTexSubImage2D(GL_TEXTURE_2D, 0, p.x, p.y, p.width, p.height, GL_RGBA, GL_UNSIGNED_BYTE, scratch_.data());
  }
  gl.patchSerial = t.patchSerial;
}

void GlRenderer::Allocate(int width, int height, bool ink, const std::uint8_t* texels) {
  if (ink) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, texels);
  } else {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
  }
}

bool GlRenderer::UploadInBands(int width, int height, bool ink,
                               const std::function<bool(int, int, std::uint8_t*)>& readRows) {
  // Premultiplied where they are kept (the only textures that are read so); a band at a time
  // goes to the driver, which holds the one whole copy.
  const std::size_t row = static_cast<std::size_t>(width) * (ink ? 1 : 4);
  const int bandRows = std::clamp(static_cast<int>(kBandBytes / row), 1, height);
  std::vector<std::uint8_t> band(row * static_cast<std::size_t>(bandRows));
  Allocate(width, height, ink, nullptr);
  for (int y = 0; y < height; y += bandRows) {
    const int rows = std::min(bandRows, height - y);
    if (!readRows(y, rows, band.data())) return false;
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y, width, rows, ink ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE, band.data());
  }
  return true;
}

void GlRenderer::SetSampling(bool linear, bool wrap) {
  const GLint filter = linear ? GL_LINEAR : GL_NEAREST;
  const GLint repeat = wrap ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, repeat);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, repeat);
}

void GlRenderer::Prepare(const std::vector<StreamedTexture>& streamed, int width, int height, int windowWidth,
                         int windowHeight) {
  if (width <= 0 || height <= 0) return;
  GLuint sample = 0, sampleInk = 0;  // what the warming draw samples: the first of each kind
  for (const StreamedTexture& s : streamed) {
    if (s.id >= textures_.size()) textures_.resize(s.id + 1);
    GlTexture& gl = textures_[s.id];
    if (gl.id) continue;
    glGenTextures(1, &gl.id);
    glBindTexture(GL_TEXTURE_2D, gl.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (!UploadInBands(s.width, s.height, s.ink, s.readRows)) {
      // Left to the first frame, which has the store paint the texels again.
      glDeleteTextures(1, &gl.id);
      gl = {};
      continue;
    }
    SetSampling(s.linear, s.wrap);
    gl.version = s.version;
    gl.patchSerial = 0;  // the frame uploads every patch
    GLuint& first = s.ink ? sampleInk : sample;
    if (!first) {
      first = gl.id;
      if (!s.ink) lastColour_ = s.id;  // what the first frame's text-only batches keep bound
    }
    StartupTrace::Mark(s.ink ? "glyph page uploaded ahead" : "atlas read and uploaded ahead");
  }
  // One small triangle onto the window as the batches draw (the frame clears it first).
  if (sample) {
    const GLsizei w = std::max(windowWidth, width), h = std::max(windowHeight, height);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, w, h);
    glScissor(0, 0, w, h);
    glEnable(GL_SCISSOR_TEST);  // as the frame draws: inside the view
    DrawWarmingTriangle(sprite_, sample, 0);
    if (sampleInk) DrawWarmingTriangle(spriteInk_, sample, sampleInk);
    glDisable(GL_SCISSOR_TEST);
  }
  StartupTrace::Mark("programs drawn once ahead");
}

void GlRenderer::DrawWarmingTriangle(GlProgram& program, GLuint texture, GLuint ink) {
  const DrawVertex corner[3] = {
      {-1, -1, 0, 0, 0xffffffffu, 0}, {-0.99f, -1, 0, 0, 0xffffffffu, 0}, {-1, -0.99f, 0, 0, 0xffffffffu, 0}};
  const std::uint32_t indices[3] = {0, 1, 2};
  const float transform[4] = {1, 1, 0, 0};
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(program.id());
  glUniform4fv(program.Uniform("uTransform"), 1, transform);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, sizeof corner, corner, GL_STREAM_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof indices, indices, GL_STREAM_DRAW);
  if (ink) {
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, ink);
  }
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture);
  glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_INT, nullptr);
  glBindVertexArray(0);
  glDisable(GL_BLEND);
}

void GlRenderer::WarmRestingPasses(const DrawList& list, TextureStore& textures, int width, int height) {
  if (!drewOnce_ || list.restingPostProcess.empty()) return;  // the first frame goes out first
  for (const auto& material : list.restingPostProcess) {
    PostProgram& p = postPrograms_[material->shaderSource()];
    if (p.warmed) continue;
    p.warmed = true;
    // Exactly as a frame with the effect draws, for the driver's code depends on the formats,
    // sizes and filtering involved: the world into the picture's render texture (made now and
    // kept, so the first frame with rings makes nothing), with the texture its batches sample ...
    Resize(scene_, width, height);
    BindTarget(scene_);
    const DrawBatch* front = list.batches().empty() ? nullptr : &list.batches().front();
    if (front && front->ink != kNoTexture) {
      const GLuint ink = TextureFor(textures, front->ink);
      DrawWarmingTriangle(spriteInk_, TextureFor(textures, front->texture != kNoTexture ? front->texture : lastColour_), ink);
    } else {
      DrawWarmingTriangle(sprite_, TextureFor(textures, front ? front->texture : lastColour_), 0);
    }
    // ... and the pass from it onto the first texel of the view (this frame's world clears it
    // again), where the last pass of a chain draws.
    RunPass(*material, textures, scene_, Target{0, 0, 1, 1});
  }
}

GLuint GlRenderer::TextureFor(TextureStore& store, TextureId id) {
  const Texture* t = store.Get(id);
  if (!t) {
    id = 0;
    t = store.Get(0);
  }
  if (id >= textures_.size()) textures_.resize(id + 1);
  GlTexture& gl = textures_[id];
  if (gl.id && gl.version == t->version) {
    if (gl.patchSerial != t->patchSerial) {
      glBindTexture(GL_TEXTURE_2D, gl.id);
      UploadPatches(*t, gl);
    }
    return gl.id;
  }
  if (!gl.id) glGenTextures(1, &gl.id);
  glBindTexture(GL_TEXTURE_2D, gl.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  const bool ink = t->options.ink;
  const std::size_t bytes = static_cast<std::size_t>(t->width) * static_cast<std::size_t>(t->height) *
                            static_cast<std::size_t>(t->bytesPerTexel());
  bool patched = true;  // the texels include every patch so far
  if (t->options.gpuOnly) {
    // The store hands its texels over (or paints them again for a second upload): they are
    // premultiplied where they lie (unless painted so) and leave with this upload, so the big
    // atlas is held once.
    std::vector<std::uint8_t> texels = store.TakePixels(id);
    if (texels.empty() && t->readRows && t->options.premultiplied &&
        UploadInBands(t->width, t->height, ink, t->readRows)) {
      patched = false;
      StartupTrace::MarkFirstFrame("atlas read and uploaded");
    } else {
      if (texels.empty() && t->repaint) {
        texels = t->repaint();
        patched = false;
      }
      if (texels.size() == bytes) {
        if (!t->options.premultiplied && !ink) PremultiplyAlpha(texels.data(), texels.data(), bytes);
      } else {
        texels.assign(bytes, 0);
        patched = false;
      }
      StartupTrace::MarkFirstFrame("atlas premultiplied");
      Allocate(t->width, t->height, ink, texels.data());
      StartupTrace::MarkFirstFrame("atlas uploaded");
    }
  } else {
    const std::uint8_t* texels = t->options.premultiplied || ink ? t->pixels.data() : Premultiplied(t->pixels);
    Allocate(t->width, t->height, ink, texels);
  }
  // The driver has its own copy now; a big one is not kept a second time.
  if (scratch_.size() > kKeptScratchBytes) {
    scratch_.clear();
    scratch_.shrink_to_fit();
  }
  SetSampling(t->options.linear, t->options.wrap);
  gl.version = t->version;
  gl.patchSerial = patched ? t->patchSerial : 0;
  UploadPatches(*t, gl);
  return gl.id;
}

// Does nothing when the size already fits. Otherwise the old contents are lost, and the target's
// texture and framebuffer stay bound, which Draw uses to change the filter of present_.
void GlRenderer::Resize(Target& t, int width, int height) {
  if (t.fbo && t.width == width && t.height == height) return;
  if (!t.fbo) {
    glGenFramebuffers(1, &t.fbo);
    glGenTextures(1, &t.texture);
  }
  glBindTexture(GL_TEXTURE_2D, t.texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.texture, 0);
  t.width = width;
  t.height = height;
}

void GlRenderer::DrawBatches(const DrawList& list, TextureStore& textures, int width, int height,
                             DrawSpace space) {
  if (space == DrawSpace::World) {
    const Color bg = list.view.background;
    glClearColor(bg.r, bg.g, bg.b, 1);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  if (list.batches().empty()) return;
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices().size() * sizeof(DrawVertex)),
               list.vertices().data(), GL_STREAM_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.indices().size() * sizeof(std::uint32_t)),
               list.indices().data(), GL_STREAM_DRAW);
  const Vec2 h = list.view.halfSize, c = list.view.center;
  const float world[4] = {1 / h.x, 1 / h.y, -c.x / h.x, -c.y / h.y};
  const float screen[4] = {2.0f / width, -2.0f / height, -1, 1};
  GlProgram* program = nullptr;
  for (const DrawBatch& b : list.batches()) {
    if (b.space != space) continue;
    GlProgram& wanted = b.ink != kNoTexture ? spriteInk_ : sprite_;
    if (program != &wanted) {
      program = &wanted;
      glUseProgram(program->id());
    }
    glUniform4fv(program->Uniform("uTransform"), 1, b.space == DrawSpace::World ? world : screen);
    // A text-only batch keeps the colour texture bound before: the driver's code for a program
    // depends on the kinds of texture bound, so the same one stays where it may.
    if (b.texture != kNoTexture) lastColour_ = b.texture;
    if (b.ink != kNoTexture) {
      const GLuint ink = TextureFor(textures, b.ink);  // an upload binds on unit 0
      glActiveTexture(GL_TEXTURE1);
      glBindTexture(GL_TEXTURE_2D, ink);
      glActiveTexture(GL_TEXTURE0);
    }
    glBindTexture(GL_TEXTURE_2D, TextureFor(textures, lastColour_));
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<std::uintptr_t>(b.firstIndex) * sizeof(std::uint32_t)));
  }
  glBindVertexArray(0);
  glDisable(GL_BLEND);
}

GlProgram& GlRenderer::ProgramFor(const Material& material) {
  PostProgram& p = postPrograms_[material.shaderSource()];
  if (!p.program && !p.failed) {
    p.program = std::make_unique<GlProgram>();
    std::string error;
    if (material.shaderSource().empty() ||
        !p.program->Build(kFullScreenVertex, material.shaderSource(), desktop_, error, &binaries_, driver_)) {
      // A broken effect must not blank the game: its pass copies the picture.
      Log::Error("shader \"" + material.shaderName() + "\" does not build: " + error);
      p.failed = true;
    }
  }
  if (!p.failed) return *p.program;
  if (!copy_.valid()) {
    std::string error;
    // Built on the first need only: no frame of a working effect draws with it.
    if (!copy_.Build(kFullScreenVertex, kCopyFragment, desktop_, error, &binaries_, driver_)) Log::Error("the copy shader: " + error);
  }
  return copy_;
}

void GlRenderer::RunPass(const Material& material, TextureStore& textures, const Target& source,
                         const Target& dest) {
  GlProgram& program = ProgramFor(material);
  BindTarget(dest);
  glUseProgram(program.id());
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, source.texture);
  glUniform1i(program.Uniform("_MainTex"), 0);
  const float w = static_cast<float>(dest.width), h = static_cast<float>(dest.height);
  glUniform4f(program.Uniform("_ScreenParams"), w, h, 1 + 1 / w, 1 + 1 / h);
  int unit = 1;
  for (const auto& [name, u] : material.uniforms()) {
    const GLint at = program.Uniform(name);
    if (at < 0) continue;
    switch (u.kind) {
      case Material::Uniform::Float: glUniform1f(at, u.value.x); break;
      case Material::Uniform::Vector2: glUniform2f(at, u.value.x, u.value.y); break;
      case Material::Uniform::Vector: glUniform4f(at, u.value.x, u.value.y, u.value.z, u.value.w); break;
      case Material::Uniform::Texture:
        glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
        glBindTexture(GL_TEXTURE_2D, TextureFor(textures, u.texture));
        glUniform1i(at, unit++);
        break;
    }
  }
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  glActiveTexture(GL_TEXTURE0);
}

// Scans the slots only when the store's release count has changed since the last look.
void GlRenderer::FreeReleasedTextures(const TextureStore& store) {
  if (store.releases() == seenReleases_) return;
  seenReleases_ = store.releases();
  // Slot 0 is left alone, as it serves every id the store does not know.
  for (std::size_t id = 1; id < textures_.size(); ++id) {
    GlTexture& gl = textures_[id];
    if (gl.id && !store.Get(static_cast<TextureId>(id))) {
      glDeleteTextures(1, &gl.id);
      // With its GL id back at 0, the slot gets a full upload if the store uses this id again.
      gl = {};
    }
  }
}

void GlRenderer::Draw(const DrawList& list, TextureStore& textures, int width, int height, int viewX,
                      int viewY, int windowWidth, int windowHeight) {
  if (width <= 0 || height <= 0) return;
  viewX_ = viewX;
  viewY_ = viewY;
  windowWidth_ = std::max(windowWidth, width + viewX);
  windowHeight_ = std::max(windowHeight, height + viewY);
  FreeReleasedTextures(textures);
  glDisable(GL_SCISSOR_TEST);
  // The picture goes straight onto the window: the world (or the last of the camera's passes
  // over it) and then the interface, inside the view; no copy of the whole picture is kept.
  window_ = {0, 0, width, height};
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (width != windowWidth_ || height != windowHeight_) {  // letterbox or pillarbox bars
    glViewport(0, 0, windowWidth_, windowHeight_);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  // A resting effect's program is built and run once now, ahead of the frame its ring shows in
  // (Mesa's software GL makes a program's machine code at its first draw: ~10 ms).
  WarmRestingPasses(list, textures, width, height);
  const bool post = !list.postProcess.empty();
  if (post) {
    Resize(scene_, width, height);
    if (list.postProcess.size() > 1) Resize(ping_, width, height);
  }
  BindTarget(post ? scene_ : window_);
  DrawBatches(list, textures, width, height, DrawSpace::World);
  StartupTrace::MarkFirstFrame("world batches drawn");
  const Target* source = &scene_;
  for (std::size_t i = 0; i < list.postProcess.size(); ++i) {
    const bool last = i + 1 == list.postProcess.size();
    const Target* dest = last ? &window_ : (source == &scene_ ? &ping_ : &scene_);
    RunPass(*list.postProcess[i], textures, *source, *dest);
    source = dest;
  }
  // The interface goes over the processed picture: the camera's effects (the dash ripple) bend
  // the world, not the HUD, the menus or a video covering the game.
  BindTarget(window_);
  StartupTrace::MarkFirstFrame("post-processing drawn");
  DrawBatches(list, textures, width, height, DrawSpace::Screen);
  StartupTrace::MarkFirstFrame("interface batches drawn");
  drewOnce_ = true;
}

void GlRenderer::BindTarget(const Target& t) {
  glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  if (t.fbo) {
    glViewport(0, 0, t.width, t.height);
    glDisable(GL_SCISSOR_TEST);
  } else {
    // GL counts rows from the bottom of the window; the world's clear stays inside the view.
    const GLint y = windowHeight_ - viewY_ - t.height;
    glViewport(viewX_, y, t.width, t.height);
    glScissor(viewX_, y, t.width, t.height);
    glEnable(GL_SCISSOR_TEST);
  }
}

bool GlRenderer::ReadPicture(std::vector<std::uint8_t>& rgba, int& width, int& height) {
  if (!drewOnce_) return false;
  // The window's back buffer as the last frame left it, bars included: called before the swap.
  width = windowWidth_;
  height = windowHeight_;
  std::vector<std::uint8_t> raw(static_cast<std::size_t>(width) * height * 4);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDisable(GL_SCISSOR_TEST);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  // GL rows run from the bottom; image files from the top.
  rgba.resize(raw.size());
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  for (int y = 0; y < height; ++y) {
    std::copy_n(&raw[static_cast<std::size_t>(height - 1 - y) * row], row, &rgba[static_cast<std::size_t>(y) * row]);
  }
  for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;  // the picture is opaque
  return true;
}

}  // namespace tether
