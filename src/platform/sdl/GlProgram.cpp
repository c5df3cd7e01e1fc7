/*
 * Compiles and links a pair of shaders and remembers where their uniforms are. Build adapts both
 * sources to the context and stores the program id only after compiling and linking succeed;
 * Uniform then answers from a map that fills as names are asked for. A GL context must be current
 * for building, for looking up new names and for destroying a built program.
 */
#include "platform/sdl/GlProgram.h"

#include <vector>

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
    // GL reports length 0 when there is no log; the one zero byte still makes log.data() a valid
    // empty string.
    std::vector<char> log(static_cast<std::size_t>(length > 1 ? length : 1));
    glGetShaderInfoLog(s, length, nullptr, log.data());
    error = std::string(stage == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + log.data();
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

GlProgram::~GlProgram() {
  if (id_) glDeleteProgram(id_);
}

std::string GlProgram::Adapt(const std::string& source, bool desktop) {
  if (!desktop) return source;
  const std::string es = "#version 300 es";
  std::string out = source;
  // A source without the ES version line passes through unchanged.
  if (auto at = out.find(es); at != std::string::npos) out.replace(at, es.size(), "#version 330 core");
  return out;
}

bool GlProgram::Build(const std::string& vertexSource, const std::string& fragmentSource, bool desktop,
                      std::string& error) {
  GLuint vs = Compile(GL_VERTEX_SHADER, Adapt(vertexSource, desktop), error);
  if (!vs) return false;
  GLuint fs = Compile(GL_FRAGMENT_SHADER, Adapt(fragmentSource, desktop), error);
  if (!fs) {
    glDeleteShader(vs);
    return false;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  // GL keeps an attached shader until its program is deleted, so both can be released here, before
  // the link result is known.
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
  // Locations belong to one linked program, so cached ones do not carry over to the next.
  uniforms_.clear();
  return true;
}

GLint GlProgram::Uniform(const std::string& name) {
  if (auto it = uniforms_.find(name); it != uniforms_.end()) return it->second;
  const GLint at = id_ ? glGetUniformLocation(id_, name.c_str()) : -1;
  // A miss is stored as -1 too, so asking for it every frame costs one GL query in total.
  uniforms_[name] = at;
  return at;
}

}  // namespace tether
