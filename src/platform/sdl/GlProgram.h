#pragma once
// A linked GLSL program with its uniform locations looked up once; sources are written for
// GLSL ES 3.0 and rewritten for desktop GL 3.3 core when the context is not ES. With a cache of
// program binaries, a program linked at an earlier start is given back to the driver as it
// linked it, and one compiled now is kept there for the next start.
#include <map>
#include <string>
#include <string_view>

#include <epoxy/gl.h>

namespace tether {

class ProgramBinaryCache;

class GlProgram {
 public:
  GlProgram() = default;
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;
  ~GlProgram();

  /// False (with `error` set) when a stage does not compile or the program does not link.
  /// `binaries` (if any) holds programs linked before by the driver that `driver` names.
  bool Build(const std::string& vertexSource, const std::string& fragmentSource, bool desktop, std::string& error,
             const ProgramBinaryCache* binaries = nullptr, std::string_view driver = {});
  bool valid() const { return id_ != 0; }
  /// Whether the last Build took the driver's binary from the cache instead of compiling.
  bool fromCache() const { return fromCache_; }
  GLuint id() const { return id_; }
  /// -1 for a uniform the shader does not use.
  GLint Uniform(const std::string& name);

  /// "#version 300 es" becomes "#version 330 core" on desktop GL.
  static std::string Adapt(const std::string& source, bool desktop);

 private:
  bool Load(const ProgramBinaryCache& binaries, const std::string& key);
  void Keep(const ProgramBinaryCache& binaries, const std::string& key) const;

  GLuint id_ = 0;
  bool fromCache_ = false;
  std::map<std::string, GLint> uniforms_;
};

}  // namespace tether
