#pragma once
// A full-screen pass of the camera's post-processing: a fragment shader (GLSL ES 3.0 source)
// and the values of its uniforms. The GPU backend runs it; the headless one keeps it so that
// dumps and tests can read the values a component set.
//
// The shader receives the picture so far as `_MainTex` and its texture coordinate as
// `in vec2 vUv` (0..1, y up, like viewport coordinates), and writes `out vec4 fragColor`.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/render/DrawList.h"
#include "platform/core/Math.h"

namespace tether {

class Assets;

/// Four floats, as shaders take them.
struct Vec4 {
  float x = 0, y = 0, z = 0, w = 0;
  constexpr Vec4() = default;
  constexpr Vec4(float x_, float y_, float z_ = 0, float w_ = 0) : x(x_), y(y_), z(z_), w(w_) {}
  constexpr Vec4(Color c) : x(c.r), y(c.g), z(c.b), w(c.a) {}  // NOLINT: colours pass as vec4
  constexpr bool operator==(const Vec4&) const = default;
};

class Material {
 public:
  /// A material of the named shader with its source code.
  Material(std::string shaderName, std::string shaderSource);
  /// The shader assets/shaders/<name>.frag; an unreadable file gives a material whose pass
  /// copies the picture unchanged (and a logged error).
  static std::shared_ptr<Material> Load(const Assets& assets, std::string_view shaderName);

  const std::string& shaderName() const { return shaderName_; }
  const std::string& shaderSource() const { return shaderSource_; }

  void SetFloat(const std::string& name, float v) { Set(name, {Uniform::Float, {v, 0, 0, 0}, 0}); }
  void SetVector(const std::string& name, Vec4 v) { Set(name, {Uniform::Vector, v, 0}); }
  void SetVector(const std::string& name, Vec2 v) { Set(name, {Uniform::Vector2, {v.x, v.y}, 0}); }
  void SetColor(const std::string& name, Color c) { SetVector(name, Vec4(c)); }
  /// A run-time texture of the TextureStore, sampled by the uniform `name`.
  void SetTexture(const std::string& name, TextureId texture) { Set(name, {Uniform::Texture, {}, texture}); }

  float GetFloat(std::string_view name) const;
  Vec4 GetVector(std::string_view name) const;
  TextureId GetTexture(std::string_view name) const;
  bool HasProperty(std::string_view name) const { return uniforms_.find(name) != uniforms_.end(); }

  struct Uniform {
    enum Kind { Float, Vector2, Vector, Texture } kind = Float;
    Vec4 value;
    TextureId texture = 0;
  };
  const std::map<std::string, Uniform, std::less<>>& uniforms() const { return uniforms_; }
  /// Grows on every change (backends skip re-sending unchanged values).
  std::uint64_t version() const { return version_; }

  /// Shader and uniform values, for the state dump.
  nlohmann::json ToJson() const;

 private:
  void Set(const std::string& name, Uniform u);
  std::string shaderName_, shaderSource_;
  std::map<std::string, Uniform, std::less<>> uniforms_;
  std::uint64_t version_ = 0;
};

}  // namespace tether
