#pragma once
// Swaps the effects around a star display: removes the effect objects shown ("Effects"),
// spawns a background effect and a star effect of the chosen style, and tells the star
// sequencer how many stars to reveal. Selection widgets drive it with one integer each.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/scene/FieldCodec.h"

namespace tether {

class GameObject;

class vfxController final : public Component {  // NOLINT: the class name is part of the scene contract
 public:
  std::vector<TemplateRef> starFx01Templates, starFx02Templates, starFx03Templates, starFx04Templates,
      starFx05Templates;                  ///< star effects of star image styles 0 to 4
  std::vector<TemplateRef> bgFxTemplates;  ///< background effects; index 0 is none
  std::vector<Ref<GameObject>> DesStarFxObjs;  ///< what the last change removed
  int currentStarImage = 0;  ///< style 0..4; any other value shows no star effect
  int currentStarFx = 0;     ///< index into the style's effects
  int currentLevel = 3;      ///< stars to reveal
  int currentBgFx = 1;       ///< index into bgFxTemplates

  void Start() override;

  void ChangedStarImage(int i);
  void ChangedStarFX(int i);
  void ChangedLevel(int i);
  void ChangedBgFx(int i);
  /// Rebuilds the effects from the current selections; an index outside its list spawns
  /// nothing.
  void PlayStarFX();

 private:
  const std::vector<TemplateRef>* StyleTemplates() const;
  void SpawnFrom(const std::vector<TemplateRef>& list, int index);
};

}  // namespace tether
