#pragma once
// The menu's list of achievements: each row shows its title and what earns it (scene texts) and
// whether it is unlocked, refreshed whenever the panel opens.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace tether {

template <class C>
struct Registration;

class GameObject;
class Image;
class Text;

class AchievementsPanel final : public Component {
 public:
  Ref<GameObject> panel;              ///< the panel itself
  std::vector<Ref<Text>> stateTexts;  ///< per achievement: "Unlocked" or "Locked"
  std::vector<Ref<Image>> badges;     ///< per achievement: tinted by its state
  Ref<Text> countText;                ///< "N of 8 unlocked"
  Color unlockedColor{1.0f, 0.78f, 0.24f, 1.0f};
  Color lockedColor{1.0f, 1.0f, 1.0f, 0.25f};

  void Open();
  void Close();
  void Refresh();

 private:
  friend struct Registration<AchievementsPanel>;
};

}  // namespace tether
