#pragma once
// The character's look: the tint of its sprite and an optional extra piece (a halo, a crown), one
// pair per look, chosen in the shop (the holder's `selectedPlayer`; a look not owned, or one the
// scene does not know, falls back to the first).
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace tether {

template <class C>
struct Registration;

class GameObject;
class SpriteRenderer;

class PlayerSkin final : public Component {
 public:
  Ref<SpriteRenderer> sr;               ///< the character's sprite
  std::vector<Color> colors;            ///< its tint, per look
  std::vector<Ref<GameObject>> extras;  ///< shown only with their look (may be none)

  void Start() override;

  /// The look that `selected` names, given the owned looks and how many the scene has.
  static int LookFor(int selected, const std::vector<bool>* owned, int looks);
  /// Puts on look `k` (0 when out of range).
  void Wear(int k);

  int look() const { return look_; }

 private:
  friend struct Registration<PlayerSkin>;
  int look_ = 0;
};

}  // namespace tether
