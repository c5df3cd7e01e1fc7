#pragma once
// The character's look: the tint of its sprite, the sprite itself (a light one takes a bright tint
// where the dark silhouette would swallow it), an optional extra piece (a halo, a crown), and the
// colour of its after-images, one of each per look, chosen in the shop (the holder's
// `selectedPlayer`; a look not owned, or one the scene does not know, falls back to the first).
// Lists shorter than the looks leave those looks' sprite and after-images as the scene has them.
// The trail keeps the colours the hook and the dash give it.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace tether {

template <class C>
struct Registration;

class GameObject;
class Ghost;
class SpriteRenderer;

class PlayerSkin final : public Component {
 public:
  Ref<SpriteRenderer> sr;               ///< the character's sprite
  std::vector<Color> colors;            ///< its tint, per look
  std::vector<Ref<GameObject>> extras;  ///< shown only with their look (may be none)
  std::vector<std::string> sprites;     ///< the sprite's name, per look ("" keeps the scene's)
  Ref<Ghost> ghost;                     ///< the after-image source
  std::vector<Color> ghostColors;       ///< the after-images' colour, per look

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
