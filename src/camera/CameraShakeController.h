#pragma once
// The scene's camera shake service: any component starts a short shake that jolts the camera
// left and down every frame while its power fades out.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace tether {

template <class C>
struct Registration;

class CameraShakeController final : public Component {
 public:
  static Instance<CameraShakeController> instance;

  void Start() override;
  void Update() override;
  void LateUpdate() override;

  /// A shake of `lengh` seconds, jolts of `power` world units fading to 0 as it ends; it
  /// replaces a running one.
  void StartShake(float lengh, float power);

  float shakeTimeLeft() const { return shakeTime; }
  float power() const { return shakePower; }

 private:
  friend struct Registration<CameraShakeController>;
  float shakeTime = 0;      ///< seconds left; no shake at 0 or less
  float shakePower = 0;     ///< world units
  float shakeFadeTime = 0;  ///< world units per second
};

}  // namespace tether
