#pragma once
// A linked GLSL program with its uniform locations looked up once; sources are written for
// GLSL ES 3.0 and rewritten for desktop GL 3.3 core when the context is not ES.
#include <map>
#include <string>

#include <epoxy/gl.h>

namespace tether {

class GlProgram {
 public:
  GlProgram() = default;
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;
  ~GlProgram();

  /// False (with `error` set) when a stage does not compile or the program does not link.
  bool Build(const std::string& vertexSource, const std::string& fragmentSource, bool desktop, std::string& error);
  bool valid() const { return id_ != 0; }
  GLuint id() const { return id_; }
  /// -1 for a uniform the shader does not use.
  GLint Uniform(const std::string& name);

  /// "#version 300 es" becomes "#version 330 core" on desktop GL.
  static std::string Adapt(const std::string& source, bool desktop);

 private:
  GLuint id_ = 0;
  std::map<std::string, GLint> uniforms_;
};

}  // namespace tether
