#pragma once
// The screen ripple on the level camera: up to three rings spread over the rendered picture
// from points on the screen, bending it and catching a tinted highlight.
#include <array>
#include <memory>
#include <string>

#include "platform/anim/AnimationCurve.h"
#include "platform/core/Component.h"
#include "platform/render/DrawList.h"
#include "platform/core/Math.h"

namespace tether {

template <class C>
struct Registration;

class Material;

/// One ripple slot: where it started and how old it is.
struct Droplet {
  Vec2 position;        ///< viewport units, 0..1 across the camera's view
  float time = 1000;    ///< age in ripple time; a slot never used counts as long finished
};

class RippleEffect final : public Component {
 public:
  /// The wave profile baked into the gradient texture: the default keys below.
  AnimationCurve waveform = DefaultWaveform();
  float refractionStrength = 0.5f;
  Color reflectionColor{0.5f, 0.5f, 0.5f, 1};
  float reflectionStrength = 0.7f;
  float waveSpeed = 1.25f;  ///< the shader gets its reciprocal

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  /// Starts a ripple at `pos` (viewport units), reusing the oldest of the three slots.
  void Emit(Vec2 pos);

  static AnimationCurve DefaultWaveform();
  /// Texels of the baked profile.
  static constexpr int kGradientWidth = 2048;
  /// `waveform` sampled at i / kGradientWidth, as 8-bit alpha.
  static std::array<std::uint8_t, kGradientWidth> BakeWaveform(const AnimationCurve& curve);

  const std::array<Droplet, 3>& droplets() const { return droplets_; }
  int dropCount() const { return dropCount_; }
  const Material* material() const { return material_.get(); }
  TextureId gradTexture() const { return gradTexture_; }

 private:
  friend struct Registration<RippleEffect>;
  void UpdateShaderParameters();
  float Aspect() const;
  /// Whether some slot's ring still reaches a point of the view (the shader's slope samples
  /// included); with none, the pass would copy the picture unchanged and rests.
  bool RingInView(float aspect) const;

  std::string shader = "ripple";  ///< shader asset under assets/shaders
  std::array<Droplet, 3> droplets_{};
  TextureId gradTexture_ = 0;
  std::shared_ptr<Material> material_;
  int dropCount_ = 0;
};

}  // namespace tether
