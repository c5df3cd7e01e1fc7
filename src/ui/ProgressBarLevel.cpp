/*
 * Fills a slider by the distance still left between the character and the end line. Start measures
 * the full distance once, and Update compares the current one with it every frame through
 * ProgressShare.
 */
#include "ui/ProgressBarLevel.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/Slider.h"
#include "ui/HudRules.h"

namespace tether {

namespace {
// Drops z, so a difference in depth does not count as distance.
Vec2 Xy(const GameObject& o) {
  const Vec3 p = o.transform().position();
  return {p.x, p.y};
}
}  // namespace

// With either object missing, maxDistance keeps its 0 and Update passes that on to ProgressShare.
void ProgressBarLevel::Start() {
  const GameObject* p = player.Get();
  const GameObject* end = endLine.Get();
  if (!p || !end) return;
  const Vec2 a = Xy(*p), b = Xy(*end);
  maxDistance = std::hypot(b.x - a.x, b.y - a.y);
}

void ProgressBarLevel::Update() {
  // A character that was destroyed (a fatal hit) leaves the bar where it was.
  const GameObject* p = player.Get();
  const GameObject* end = endLine.Get();
  Slider* bar = slider.Get();
  if (!p || !end || !bar) return;
  // No share means no change: the bar keeps its last value.
  if (const auto share = ProgressShare(Xy(*p), Xy(*end), maxDistance)) {
    // Maps the share onto the slider's own range: from 2 to 10, a share of 0.25 gives 2 + 0.25 * 8
    // = 4.
    bar->SetValue(bar->minValue + *share * (bar->maxValue - bar->minValue));
  }
}

TETHER_REGISTER(ProgressBarLevel, "ProgressBarLevel",
                .Field("player", &ProgressBarLevel::player)
                    .Field("endLine", &ProgressBarLevel::endLine)
                    .Field("slider", &ProgressBarLevel::slider)
                    .State("maxDistance", &ProgressBarLevel::maxDistance)
                    .Doc("measured when the bar starts"));

}  // namespace tether
