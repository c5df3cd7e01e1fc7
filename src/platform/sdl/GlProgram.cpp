/*
 * Turns two shader sources into a linked program, from the driver's cached binary when there is
 * one and by compiling otherwise. Build drops the old program, adapts the sources and tries Load
 * under a key; if that fails it compiles, links and has Keep store the result under the same key.
 * An empty key means that this build leaves the cache alone. id_ is set only after a successful
 * link, so a failed Build leaves it 0. The GL calls need the context to be current, the
 * destructor's too.
 */
#include "platform/sdl/GlProgram.h"

#include <vector>

#include "platform/system/ProgramBinaryCache.h"

namespace tether {

namespace {

GLuint Compile(GLenum stage, const std::string& source, std::string& error) {
  GLuint s = glCreateShader(stage);
  const char* text = source.c_str();
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &length);
    // The reported length counts the closing NUL and is 0 when there is no log; the single zeroed
    // byte then still ends the string.
    std::vector<char> log(static_cast<std::size_t>(length > 1 ? length : 1));
    glGetShaderInfoLog(s, length, nullptr, log.data());
    error = std::string(stage == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + log.data();
    glDeleteShader(s);
    return 0;
  }
  return s;
}

// Whether the context can hand out and take back linked programs.
bool BinariesOffered(bool desktop) {
  // 41 is desktop GL 4.1, where program binaries became core; an older context needs the
  // extension. ES 3.0 has the calls already.
  if (desktop && epoxy_gl_version() < 41 && !epoxy_has_gl_extension("GL_ARB_get_program_binary")) return false;
  GLint formats = 0;
  // A driver may have the calls and still support no format, and then nothing could be stored.
  glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
  return formats > 0;
}

}  // namespace

GlProgram::~GlProgram() {
  if (id_) glDeleteProgram(id_);
}

std::string GlProgram::Adapt(const std::string& source, bool desktop) {
  if (!desktop) return source;
  const std::string es = "#version 300 es";
  std::string out = source;
  if (auto at = out.find(es); at != std::string::npos) out.replace(at, es.size(), "#version 330 core");
  return out;
}

bool GlProgram::Load(const ProgramBinaryCache& binaries, const std::string& key) {
  const std::optional<ProgramBinaryCache::Binary> binary = binaries.Find(key);
  if (!binary) return false;
  GLuint p = glCreateProgram();
  glProgramBinary(p, binary->format, binary->bytes.data(), static_cast<GLsizei>(binary->bytes.size()));
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (ok) {
    id_ = p;
    return true;
  }
  // Another build of the driver, or a format it no longer takes: compiled again below.
  glDeleteProgram(p);
  // A refused format also raises a GL error; it is drained here so that a later, unrelated check
  // does not report it.
  while (glGetError() != GL_NO_ERROR) {
  }
  binaries.Forget(key);
  return false;
}

void GlProgram::Keep(const ProgramBinaryCache& binaries, const std::string& key) const {
  GLint length = 0;
  glGetProgramiv(id_, GL_PROGRAM_BINARY_LENGTH, &length);
  // Not a failure: the program works, and is merely compiled again next time.
  if (length <= 0 || static_cast<std::size_t>(length) > ProgramBinaryCache::kMaxBytes) return;
  ProgramBinaryCache::Binary binary;
  binary.bytes.resize(static_cast<std::size_t>(length));
  GLenum format = 0;
  GLsizei written = 0;
  glGetProgramBinary(id_, length, &written, &format, binary.bytes.data());
  if (written <= 0) return;
  // The driver may write less than it announced, so the unused tail is cut off before storing.
  binary.bytes.resize(static_cast<std::size_t>(written));
  binary.format = format;
  binaries.Keep(key, binary);
}

bool GlProgram::Build(const std::string& vertexSource, const std::string& fragmentSource, bool desktop,
                      std::string& error, const ProgramBinaryCache* binaries, std::string_view driver) {
  if (id_) glDeleteProgram(id_);
  id_ = 0;
  fromCache_ = false;
  // Locations belong to one linked program, so those of the old one must not outlive it.
  uniforms_.clear();
  const std::string vertex = Adapt(vertexSource, desktop), fragment = Adapt(fragmentSource, desktop);
  // The key: the driver, then both stages as compiled, each ended by a NUL.
  std::string key;
  if (binaries && binaries->enabled() && BinariesOffered(desktop)) {
    key.reserve(driver.size() + vertex.size() + fragment.size() + 3);
    // The NULs keep the parts apart: without them "ab" + "c" and "a" + "bc" would give the same
    // key.
    key.append(driver).append(1, '\0').append(vertex).append(1, '\0').append(fragment).append(1, '\0');
    if (Load(*binaries, key)) {
      fromCache_ = true;
      return true;
    }
  }
  GLuint vs = Compile(GL_VERTEX_SHADER, vertex, error);
  if (!vs) return false;
  GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, error);
  if (!fs) {
    glDeleteShader(vs);
    return false;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  // The hint takes effect at the next link, so it has to come before glLinkProgram.
  if (!key.empty()) glProgramParameteri(p, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
  glLinkProgram(p);
  // Attached shaders are only marked for deletion here; GL frees them when the program goes.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    error = std::string("link: ") + log;
    glDeleteProgram(p);
    return false;
  }
  id_ = p;
  if (!key.empty()) Keep(*binaries, key);
  return true;
}

GLint GlProgram::Uniform(const std::string& name) {
  if (auto it = uniforms_.find(name); it != uniforms_.end()) return it->second;
  const GLint at = id_ ? glGetUniformLocation(id_, name.c_str()) : -1;
  // A -1 is remembered as well, so a name the shader does not use costs one driver query per
  // build.
  uniforms_[name] = at;
  return at;
}

}  // namespace tether
