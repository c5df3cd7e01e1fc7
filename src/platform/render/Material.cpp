/*
 * Keeps a shader's source together with its named uniform values. The typed setters all end in
 * Set, which stores a tagged value and raises the version; the getters look values up by name and
 * fall back to zero for an unknown one. ToJson writes each value in a shape chosen by its tag.
 */
#include "platform/render/Material.h"


#include "platform/core/FileRead.h"
#include "platform/scene/Assets.h"
#include "platform/core/Log.h"

namespace tether {

Material::Material(std::string shaderName, std::string shaderSource)
    : shaderName_(std::move(shaderName)), shaderSource_(std::move(shaderSource)) {}

std::shared_ptr<Material> Material::Load(const Assets& assets, std::string_view shaderName) {
  const auto file = assets.root() / "shaders" / (std::string(shaderName) + ".frag");
  const FileRead read = ReadRegularFile(file);
  std::string source = read.bytes ? std::string(read.bytes->begin(), read.bytes->end()) : std::string();
  // An empty file is treated like an unreadable one. The material is still created, so the caller
  // gets a non-null pointer with an empty source.
  if (source.empty()) Log::Error("cannot read the shader " + file.string() + ": " + read.Describe());
  return std::make_shared<Material>(std::string(shaderName), std::move(source));
}

void Material::Set(const std::string& name, Uniform u) {
  uniforms_[name] = u;
  // Grows even when the new value equals the old one, since nothing is compared.
  ++version_;
}

float Material::GetFloat(std::string_view name) const {
  auto it = uniforms_.find(name);
  // The kind is not checked: a vector or colour yields its first component, a texture 0.
  return it == uniforms_.end() ? 0.0f : it->second.value.x;
}

Vec4 Material::GetVector(std::string_view name) const {
  auto it = uniforms_.find(name);
  return it == uniforms_.end() ? Vec4{} : it->second.value;
}

TextureId Material::GetTexture(std::string_view name) const {
  auto it = uniforms_.find(name);
  // A uniform of another kind gives 0, the same as a missing name.
  return it == uniforms_.end() || it->second.kind != Uniform::Texture ? 0 : it->second.texture;
}

nlohmann::json Material::ToJson() const {
  nlohmann::json u = nlohmann::json::object();
  for (const auto& [name, v] : uniforms_) {
    switch (v.kind) {
      case Uniform::Float: u[name] = v.value.x; break;
      case Uniform::Vector2: u[name] = {v.value.x, v.value.y}; break;
      case Uniform::Vector: u[name] = {v.value.x, v.value.y, v.value.z, v.value.w}; break;
      case Uniform::Texture: u[name] = {{"texture", v.texture}}; break;
    }
  }
  return {{"shader", shaderName_}, {"uniforms", u}};
}

}  // namespace tether
