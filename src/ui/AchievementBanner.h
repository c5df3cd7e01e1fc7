#pragma once
// A short banner for each achievement that unlocks: it shows the achievement's title for
// `showSeconds` real seconds (a paused game or a slow motion does not hold it up), one after
// the other. Every scene that wants banners carries one; the queue lives with the achievements.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace tether {

template <class C>
struct Registration;

class GameObject;
class Text;

class AchievementBanner final : public Component {
 public:
  Ref<GameObject> banner;    ///< shown while an achievement is announced
  Ref<Text> titleText;       ///< the achievement's title
  float showSeconds = 2.5f;  ///< how long each one shows, real seconds

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  friend struct Registration<AchievementBanner>;
  float left = 0;  // real seconds the current one still shows
  int showing = -1;
};

}  // namespace tether
