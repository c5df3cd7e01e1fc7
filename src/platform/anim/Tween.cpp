/*
 * Builds tweens from closures that write the mixed value and, except in Value, first read the
 * start. They sit in a TweenState shared by the handle and the world's runner, which calls them,
 * so dropping the handle does not stop the tween. The setters write into that state and do nothing
 * on an empty handle.
 */
#include "platform/anim/Tween.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/anim/TweenRunner.h"
#include "platform/core/World.h"

namespace tether {

namespace {
// Exact at the end: a + (b - a) * 1 can miss b by a rounding step.
float Mix(float a, float b, float t) { return t == 1.0f ? b : a + (b - a) * t; }
Vec2 Mix(Vec2 a, Vec2 b, float t) { return {Mix(a.x, b.x, t), Mix(a.y, b.y, t)}; }
Vec3 Mix(Vec3 a, Vec3 b, float t) { return {Mix(a.x, b.x, t), Mix(a.y, b.y, t), Mix(a.z, b.z, t)}; }

Tween Start(GameObject& owner, float duration, std::function<void()> capture, std::function<void(float)> apply) {
  auto s = std::make_shared<TweenState>();
  s->owner = &owner;
  s->duration = duration;
  s->capture = std::move(capture);
  s->apply = std::move(apply);
  TweenRunner::Of(owner.world()).Add(s);
  return Tween(s);
}

template <class V, class Get, class Set>
Tween StartMove(GameObject& owner, V target, float duration, Get get, Set set) {
  // Both closures need the same start value, so it lives in a shared cell: capture fills it when
  // the delay is over, apply mixes from it. From 10 to 20 at eased 0.25 gives 12.5.
  auto from = std::make_shared<V>();
  return Start(owner, duration, [from, get] { *from = get(); },
               [from, target, set](float t) { set(Mix(*from, target, t)); });
}
}  // namespace

Tween Tween::MoveAnchored(RectTransform& rect, Vec2 target, float duration) {
  // The runner checks only the owner, so a rect removed from a living object must be noticed here.
  Ref<RectTransform> r = &rect;
  return StartMove(*rect.gameObject(), target, duration, [r] { return r ? r->anchoredPosition : Vec2{}; },
                   [r](Vec2 p) { if (r) r->SetAnchoredPosition(p); });
}

Tween Tween::Move(GameObject& object, Vec3 target, float duration) {
  GameObject* o = &object;  // the runner drops the tween before the object's memory can go
  return StartMove(object, target, duration, [o] { return o->transform().position(); },
                   [o](Vec3 p) { o->transform().SetPosition(p); });
}

Tween Tween::MoveLocal(GameObject& object, Vec3 target, float duration) {
  GameObject* o = &object;
  return StartMove(object, target, duration, [o] { return o->transform().localPosition(); },
                   [o](Vec3 p) { o->transform().SetLocalPosition(p); });
}

Tween Tween::Scale(GameObject& object, Vec3 target, float duration) {
  GameObject* o = &object;
  return StartMove(object, target, duration, [o] { return o->transform().localScale(); },
                   [o](Vec3 s) { o->transform().SetLocalScale(s); });
}

Tween Tween::Value(GameObject& owner, float from, float to, float duration, std::function<void(float)> set) {
  // No capture: the start is fixed now, not read after the delay.
  return Start(owner, duration, nullptr, [from, to, set = std::move(set)](float t) { set(Mix(from, to, t)); });
}

Tween& Tween::SetDelay(float seconds) {
  // Progress is elapsed minus delay, so a change after the start would make the value jump.
  if (state_ && !state_->begun) state_->delay = seconds < 0 ? 0 : seconds;
  return *this;
}
Tween& Tween::SetEase(Ease ease) {
  if (state_) state_->ease = ease;
  return *this;
}
Tween& Tween::OnComplete(std::function<void()> callback) {
  if (state_) state_->onComplete = std::move(callback);
  return *this;
}
Tween& Tween::SetUnscaled(bool unscaled) {
  if (state_) state_->unscaled = unscaled;
  return *this;
}
void Tween::Cancel() {
  if (state_) {
    state_->finished = true;
    // After a cancel from inside the last apply the runner still looks for a callback, so it must
    // go too.
    state_->onComplete = nullptr;
  }
}
// The owner can be gone before the runner has marked the tween finished.
bool Tween::IsActive() const { return state_ && !state_->finished && state_->owner; }

}  // namespace tether
