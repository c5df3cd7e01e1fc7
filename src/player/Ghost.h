#pragma once
// The character's after-images: every `ghostDelay` seconds a short-lived copy of the sprite
// it sits beside is left behind, in the template's colour or in the tint the character's look
// gives it.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/scene/FieldTypes.h"
#include "platform/core/Ref.h"

namespace tether {

template <class C>
struct Registration;

class Ghost final : public Component {
 public:
  static Instance<Ghost> instance;

  float ghostDelay = 0;      ///< seconds between two after-images
  TemplateRef ghost;         ///< after-image facing right; carries a sprite renderer
  TemplateRef flippedGhost;  ///< after-image facing left; carries a sprite renderer

  /// Colours the after-images from now on (the character's look); until then they keep the
  /// template's colour.
  void SetTint(Color tint) {
    tint_ = tint;
    tinted_ = true;
  }

  void Start() override;
  void Update() override;

 private:
  friend struct Registration<Ghost>;
  float ghostDelaySeconds = 0;  ///< seconds until the next after-image
  Color tint_;
  bool tinted_ = false;
};

}  // namespace tether
