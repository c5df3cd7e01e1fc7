/*
 * Runs a ring of reusable coin images and flies them to the counter. Awake fills the ring with
 * hidden images, AddCoins takes live ones from its front and starts a tween for each, and the
 * tween's completion hides the image and puts it back at the end. The number shown is separate:
 * flights never change it, only SetCoins does.
 */
#include "ui/UIAnimation.h"

#include <algorithm>
#include <string>

#include "platform/anim/Tween.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace tether {

Instance<UIAnimation> UIAnimation::instance;

void UIAnimation::Awake() {
  // Set before the early return, so a widget without a template is still reachable; its ring stays
  // empty and AddCoins then animates nothing.
  instance = this;
  if (animatedCoinTemplate.empty()) return;
  // The vector's size is the ring's fixed capacity, while idle_ tells how many slots are filled. A
  // negative maxCoins gives an empty ring.
  coinsQueue.assign(static_cast<std::size_t>(std::max(maxCoins, 0)), {});
  for (int i = 0; i < maxCoins; ++i) {
    GameObject* coin = world().Instantiate(animatedCoinTemplate.name, transform().position(), 0, gameObject());
    coin->SetActive(false);
    Enqueue(coin);
  }
}

void UIAnimation::Enqueue(Ref<GameObject> coin) {
  // This also covers a ring of size zero, where the modulo below would divide by zero.
  if (idle_ == coinsQueue.size()) return;  // never more images than the pool was made with
  // The first free slot follows the idle ones and wraps: with 5 slots, head_ 3 and idle_ 4, it is
  // (3 + 4) % 5 = 2.
  coinsQueue[(head_ + idle_) % coinsQueue.size()] = std::move(coin);
  ++idle_;
}

// Needs idle_ above zero; AddCoins tests that before each call.
Ref<GameObject> UIAnimation::Dequeue() {
  Ref<GameObject> coin = std::move(coinsQueue[head_]);
  coinsQueue[head_] = {};
  head_ = (head_ + 1) % coinsQueue.size();
  --idle_;
  return coin;
}

void UIAnimation::AddCoins(Vec3 collectedCoinPosition, int amount) {
  const Ref<UIAnimation> self(this);
  for (int i = 0; i < amount; ++i) {
    // An image that something else destroyed leaves the pool for good.
    Ref<GameObject> coin;
    // Ends with a live image or an empty ring. In the second case coin may still hold a dead
    // reference, hence the fresh Get() below.
    while (idle_ > 0 && !(coin = Dequeue()).Get()) {
    }
    GameObject* image = coin.Get();
    if (!image) continue;  // every image is in flight: this coin is not animated
    image->SetActive(true);
    RectTransform* rect = image->GetComponent<RectTransform>();
    if (!rect) continue;
    const float offset = spread > 0 ? world().random().Range(-spread, spread) : 0.0f;
    rect->SetAnchoredPosition({collectedCoinPosition.x + offset, collectedCoinPosition.y});
    // The two durations may be set in either order; when they are equal, no random number is
    // drawn.
    const float lo = std::min(minAnimDuration, maxAnimDuration), hi = std::max(minAnimDuration, maxAnimDuration);
    const float duration = hi > lo ? world().random().Range(lo, hi) : lo;
    ++flights_;
    // The flight can outlast both the image and the widget, so the completion holds Refs and
    // checks both before returning the image.
    Tween::MoveAnchored(*rect, {targetPosition.x, targetPosition.y}, duration)
        .SetEase(easeType)
        .OnComplete([self, coin] {
          GameObject* landed = coin.Get();
          UIAnimation* widget = self.Get();
          if (!landed || !widget) return;
          landed->SetActive(false);
          widget->Enqueue(coin);
        });
  }
}

void UIAnimation::SetCoins(int value) {
  coins_ = value;
  if (Text* t = coinUIText.Get()) t->SetText(std::to_string(value));
}

// Scales viewport fractions by the widget's size: 0.5 across a width of 800 gives x = 400. Without
// a main camera or a RectTransform the world position comes back unchanged.
Vec3 UIAnimation::CanvasPointOf(Vec3 worldPosition) const {
  const Camera* camera = Camera::MainOf(world());
  const RectTransform* rect = GetComponent<RectTransform>();
  if (!camera || !rect) return worldPosition;
  const Vec3 viewport = camera->WorldToViewportPoint(worldPosition);
  const UiRect area = rect->CanvasRect(Canvas::ScreenSize());
  return {viewport.x * area.size().x, viewport.y * area.size().y, 0};
}

// flights is a running total that landings do not lower, while idleCoins falls and rises as images
// leave and return.
TETHER_REGISTER(UIAnimation, "UIAnimation",
                .Field("coinUIText", &UIAnimation::coinUIText)
                    .Field("animatedCoinTemplate", &UIAnimation::animatedCoinTemplate)
                    .Doc("a template with a RectTransform and an Image, anchored at its parent's bottom-left")
                    .Field("maxCoins", &UIAnimation::maxCoins)
                    .Field("minAnimDuration", &UIAnimation::minAnimDuration)
                    .Doc("seconds")
                    .Field("maxAnimDuration", &UIAnimation::maxAnimDuration)
                    .Doc("seconds")
                    .Field("easeType", &UIAnimation::easeType)
                    .Field("spread", &UIAnimation::spread)
                    .Doc("canvas units")
                    .Field("targetPosition", &UIAnimation::targetPosition)
                    .Doc("canvas units from the widget's bottom-left")
                    .State("Coins", &UIAnimation::coins_)
                    .StateFn("idleCoins", [](const UIAnimation& a) { return static_cast<int>(a.idle_); })
                    .State("flights", &UIAnimation::flights_));

}  // namespace tether
