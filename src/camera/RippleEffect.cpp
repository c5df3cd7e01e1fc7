#include "camera/RippleEffect.h"

#include <algorithm>
#include <string>

#include "platform/render/Camera.h"
#include "platform/core/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/PostProcess.h"
#include "platform/render/Screen.h"
#include "platform/render/TextureStore.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/core/World.h"
#include "ui/PlayerSettings.h"

namespace tether {

namespace {
// Ripples age at twice the game-time rate.
constexpr float kRippleTimePerSecond = 2.0f;

// Scaling x by the aspect puts both axes in viewport heights, so equal distances mean equal
// lengths on screen: at aspect 1.5, x = 0.5 becomes 0.75.
Vec4 DropUniform(const Droplet& d, float aspect) { return {d.position.x * aspect, d.position.y, d.time, 0}; }
}  // namespace

AnimationCurve RippleEffect::DefaultWaveform() {
  // A sharp first crest and ever smaller swings settling on the flat 0.5.
  return AnimationCurve({{0.00f, 0.50f, 0, 0}, {0.05f, 1.00f, 0, 0}, {0.15f, 0.10f, 0, 0}, {0.25f, 0.80f, 0, 0},
                         {0.35f, 0.30f, 0, 0}, {0.45f, 0.60f, 0, 0}, {0.55f, 0.40f, 0, 0}, {0.65f, 0.55f, 0, 0},
                         {0.75f, 0.46f, 0, 0}, {0.85f, 0.52f, 0, 0}, {0.99f, 0.50f, 0, 0}});
}

std::array<std::uint8_t, RippleEffect::kGradientWidth> RippleEffect::BakeWaveform(const AnimationCurve& curve) {
  std::array<std::uint8_t, kGradientWidth> alpha{};
  for (int i = 0; i < kGradientWidth; ++i) {
    // The clamp comes before the cast because a float outside 0..255 has no defined 8-bit value.
    // Adding 0.5 rounds to nearest: 0.5 gives 127.5 + 0.5 = 128. The last sample is taken at
    // 2047/2048, just short of 1.
    const float v = std::clamp(curve.Evaluate(static_cast<float>(i) / kGradientWidth), 0.0f, 1.0f);
    alpha[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v * 255.0f + 0.5f);
  }
  return alpha;
}

void RippleEffect::Awake() {
  droplets_ = {};
  const auto baked = BakeWaveform(waveform);
  // One texture per effect: clamped at the edges so that the profile's flat ends hold.
  const std::string name = "ripple-gradient-" + std::to_string(reinterpret_cast<std::uintptr_t>(this));
  // The name holds this object's address, so two effects alive at once do not share a texture.
  gradTexture_ = TextureStore::Shared().CreateAlpha(name, kGradientWidth, 1, {baked.begin(), baked.end()},
                                                    TextureOptions{false, true});
  // Built at run time, never saved with the scene.
  material_ = Material::Load(world().assets(), shader);
  material_->SetTexture("_GradTex", gradTexture_);
  // Without a Camera beside it the material is still built and updated, but it is attached to no
  // picture.
  if (Camera* cam = GetComponent<Camera>()) cam->postProcess.Add(material_);
  UpdateShaderParameters();
}

void RippleEffect::Update() {
  const float dt = world().clock().deltaTime();
  for (Droplet& d : droplets_) d.time += kRippleTimePerSecond * dt;
  UpdateShaderParameters();
}

void RippleEffect::OnDestroy() {
  if (Camera* cam = GetComponent<Camera>(); cam && material_) cam->postProcess.Remove(material_.get());
  // Zero stands for no texture: it skips the release here, and clearing the handle afterwards
  // keeps a second call from releasing twice.
  if (gradTexture_ != 0) TextureStore::Shared().Release(gradTexture_);
  gradTexture_ = 0;
}

void RippleEffect::Emit(Vec2 pos) {
  if (PlayerSettings::ReducedMotion(world())) return;  // the player asked for a still screen
  // Slots are taken in turn: counts 0, 1 and 2 fill them and count 3 overwrites slot 0. As they
  // all age at one rate, the next in turn is the oldest. A ripple refused above does not advance
  // the count.
  Droplet& d = droplets_[static_cast<std::size_t>(dropCount_ % 3)];
  d.position = pos;
  d.time = 0;
  ++dropCount_;
}

float RippleEffect::Aspect() const {
  if (const Camera* cam = GetComponent<Camera>()) return cam->aspect();
  const Vec2 screen = Screen::size();
  // A screen of zero height would divide by zero, so it counts as square.
  return screen.y > 0 ? screen.x / screen.y : 1.0f;
}

void RippleEffect::UpdateShaderParameters() {
  if (!material_) return;
  const float aspect = Aspect();
  material_->SetVector("_Drop1", DropUniform(droplets_[0], aspect));
  material_->SetVector("_Drop2", DropUniform(droplets_[1], aspect));
  material_->SetVector("_Drop3", DropUniform(droplets_[2], aspect));
  material_->SetColor("_Reflection", reflectionColor);
  material_->SetVector("_Params1", Vec4{aspect, 1, 1 / waveSpeed, 0});
  material_->SetVector("_Params2", Vec4{1, 1 / aspect, refractionStrength, reflectionStrength});
  if (Camera* cam = GetComponent<Camera>()) cam->postProcess.SetResting(material_.get(), !RingInView(aspect));
}

bool RippleEffect::RingInView(float aspect) const {
  if (!(waveSpeed > 0)) return true;  // no front to pass: never sure the picture is untouched
  // At a point the wave front passed more than one unit of age ago the clamped profile reads
  // its last texel everywhere, the slopes come out exactly zero and the pass copies the
  // picture. The view's farthest point from a drop is one of its corners; the shader's slope
  // steps reach a 1080th past the edges, and a little margin covers its rounding.
  constexpr float kStep = 1.0f / 1080.0f, kMargin = 0.01f;
  const Vec2 corners[4] = {{-kStep, -kStep}, {aspect + kStep, -kStep}, {-kStep, 1 + kStep}, {aspect + kStep, 1 + kStep}};
  for (const Droplet& d : droplets_) {
    const Vec2 at{d.position.x * aspect, d.position.y};
    float farthest = 0;
    for (const Vec2& c : corners) farthest = std::max(farthest, (c - at).Magnitude());
    if (d.time - farthest / waveSpeed < 1.0f + kMargin) return true;
  }
  return false;
}

TETHER_REGISTER(RippleEffect, "RippleEffect",
    .About("Put it on the level camera's object, beside its Camera.")
    .Field("waveform", &RippleEffect::waveform)
    .Doc("wave profile keys (default: the eleven keys of DefaultWaveform)")
    .Field("refractionStrength", &RippleEffect::refractionStrength)
    .Doc("how far the picture bends")
    .Field("reflectionColor", &RippleEffect::reflectionColor)
    .Doc("highlight colour")
    .Field("reflectionStrength", &RippleEffect::reflectionStrength)
    .Doc("highlight strength")
    .Field("waveSpeed", &RippleEffect::waveSpeed)
    .Doc("ring speed, viewport heights per second of age")
    .Field("shader", &RippleEffect::shader)
    .Doc("shader asset under assets/shaders")
    .StateFn("droplets", [](const RippleEffect& r) {
      nlohmann::json a = nlohmann::json::array();
      for (const Droplet& d : r.droplets()) a.push_back({{"position", {d.position.x, d.position.y}}, {"time", d.time}});
      return a;
    })
    .StateFn("dropCount", [](const RippleEffect& r) { return r.dropCount(); }));

}  // namespace tether
