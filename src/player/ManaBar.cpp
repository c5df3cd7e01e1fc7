#include "player/ManaBar.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/core/World.h"
#include "player/DashRules.h"
#include "player/Player.h"

namespace tether {

namespace {
template <class T>
T* ChildComponent(const GameObject& self, const char* path) {
  GameObject* child = self.FindChild(path);
  return child ? child->GetComponent<T>() : nullptr;
}
}  // namespace

void ManaBar::Awake() {
  barMaskRectTransform = ChildComponent<RectTransform>(*gameObject(), "barMask");
  barRawImage = ChildComponent<RawImage>(*gameObject(), "barMask/bar");
  edgeRectTransform = ChildComponent<RectTransform>(*gameObject(), "edge");
  if (barMaskRectTransform) barMaskWidth = barMaskRectTransform->sizeDelta.x;
  mana = Mana{};
}

void ManaBar::Update() {
  const float dt = world().clock().deltaTime();
  mana.Update(dt);

  if (barRawImage) {
    // The offset grows without bound; the texture's wrapping makes it repeat.
    barRawImage->uvX += kScrollPerSecond * dt;
  }
  const float filled = mana.GetManaNormalized();
  if (barMaskRectTransform) {
    barMaskRectTransform->sizeDelta = {filled * barMaskWidth, barMaskRectTransform->sizeDelta.y};
  }
  if (edgeRectTransform) {
    edgeRectTransform->anchoredPosition = {filled * barMaskWidth, 0};
    edgeRectTransform->gameObject()->SetActive(filled < 1);
  }

  if (player && player->dashBarCompleted) {
    // Once per dash: the first update after the double press finds the bar still full.
    mana.manaAmount = dash::SpendForDash(mana.manaAmount);
    // The double-tap hint (the first level's tutorial, the finish's reminder later) goes once
    // the player dashed.
    if (player->doubleTapIcon) player->doubleTapIcon->SetActive(false);
  }
}

TETHER_REGISTER(ManaBar, "ManaBar",
    .About("Children: \"barMask\" (RectTransform) holding \"bar\" (RawImage), and \"edge\" (RectTransform).")
    .Field("player", &ManaBar::player)
    .Doc("the character whose dash spends the energy")
    .StateFn("manaAmount", [](const ManaBar& b) { return b.mana.manaAmount; })
    .State("barMaskWidth", &ManaBar::barMaskWidth));

}  // namespace tether
