/*
 * Plays the states of an AnimatorController on a game object and its children. The first Update,
 * SetTrigger or Play binds each animated property to a channel that remembers its rest value, then
 * enters the initial state. Advance moves the time, writes the sampled curves through ApplyPose
 * and fires the events it passed. Enter restores the channels of the state it leaves before it
 * poses the new one. Event calls may switch the state themselves, so generation_ tells the running
 * code when to stop.
 */
#include "platform/anim/Animator.h"

#include <stdexcept>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/RectTransform.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/core/World.h"

namespace tether {

namespace {
// Field writes go through the registered readers; a value that does not fit just throws.
class WriteContext final : public LoadContext {
 public:
  [[noreturn]] void Fail(const std::string& what) override { throw std::invalid_argument(what); }
  // Animated values resolve no references, templates or sounds, so these three do nothing.
  void DeferReference(std::string, std::function<std::string(GameObject*)>) override {}
  void CheckTemplate(std::string_view) override {}
  void CheckSound(std::string_view) override {}
};

constexpr int kMaxHops = 16;  // zero-length states chained by "next" stop here instead of spinning
}  // namespace

void FieldCodec<AnimatorControllerRef>::Read(AnimatorControllerRef& out, const nlohmann::json& j, LoadContext& ctx) {
  if (j.is_null()) { out = {}; return; }
  if (!j.is_string()) ctx.Fail("expected an animation controller name");
  out.name = j.get<std::string>();
  try {
    // A controller that cannot be loaded is reported through ctx, like any other bad field value.
    out.controller = AnimatorController::Load(out.name);
  } catch (const std::invalid_argument& e) {
    ctx.Fail(e.what());
  }
}

void FieldCodec<AnimatorEventBinding>::Read(AnimatorEventBinding& out, const nlohmann::json& j, LoadContext& ctx) {
  if (!j.is_object() || !j.contains("event") || !j["event"].is_string()) {
    ctx.Fail("expected {\"event\": name, \"target\", \"component\", \"operation\"(, \"argument\")}");
  }
  out.event = j["event"].get<std::string>();
  // What is left after taking out the event name is read as an ordinary Binding; Write puts the
  // two together again.
  nlohmann::json call = j;
  call.erase("event");
  FieldCodec<Binding>::Read(out.call, call, ctx);
}

nlohmann::json FieldCodec<AnimatorEventBinding>::Write(const AnimatorEventBinding& v) {
  nlohmann::json j = FieldCodec<Binding>::Write(v.call);
  j["event"] = v.event;
  return j;
}

void Animator::EnsureStarted() {
  // Without a game object started_ stays false, so the next call tries again.
  if (started_ || !gameObject()) return;
  // Set before Enter, because an event at time 0 may call SetTrigger or Play, which come back here
  // and would bind a second time.
  started_ = true;
  if (!controller.controller) return;
  Bind();
  if (const AnimationState* s = controller.controller->FindState(controller.controller->initial)) Enter(*s);
}

void Animator::Bind() {
  const AnimatorController& ctl = *controller.controller;
  // curveChannels_[state][curve] holds a channel index, in the same order as the controller's
  // states and their curves; ApplyPose relies on that.
  curveChannels_.assign(ctl.states.size(), {});
  for (std::size_t si = 0; si < ctl.states.size(); ++si) {
    for (const PropertyCurve& curve : ctl.states[si].curves) {
      // Curves of different states on the same property share one channel and one rest value.
      int index = -1;
      for (std::size_t i = 0; i < channels_.size(); ++i) {
        if (channels_[i].curve->path == curve.path && channels_[i].curve->key == curve.key) index = static_cast<int>(i);
      }
      if (index < 0) {
        Channel c;
        // Points into the controller's own lists, as state_ does, so those lists must stay alive
        // and unmoved while the animator uses them.
        c.curve = &curve;
        GameObject* target = curve.path.empty() ? gameObject() : gameObject()->FindChild(curve.path);
        if (!target) {
          Log::Warning("animator on '" + gameObject()->name + "': no child '" + curve.path + "' for " + controller.name);
        } else {
          c.target = target;
          c.usable = true;
          const Transform& t = target->transform();
          switch (curve.property) {
            case CurveProperty::Position: c.restVector = t.localPosition(); break;
            case CurveProperty::Scale: c.restVector = t.localScale(); break;
            case CurveProperty::Rotation: c.restFloat = t.localRotation(); break;
            case CurveProperty::Active: c.restActive = target->activeSelf(); break;
            case CurveProperty::AnchoredPosition:
            case CurveProperty::SizeDelta: {
              RectTransform* rt = target->GetComponent<RectTransform>();
              c.component = rt;
              c.usable = rt != nullptr;
              if (rt) c.restVector = curve.property == CurveProperty::SizeDelta ? rt->sizeDelta : rt->anchoredPosition;
              break;
            }
            case CurveProperty::Field: {
              Component* found = nullptr;
              for (const auto& comp : target->components()) {
                if (comp->type() == curve.component && !comp->IsDestroyed()) { found = comp.get(); break; }
              }
              c.component = found;
              c.usable = found != nullptr;
              c.field = curve.component->FindField(curve.field);
              if (found) {
                // Kept even when the field takes numbers directly, since Write and Restore fall
                // back to JSON when setNumbers refuses a value.
                c.restJson = c.field->write(*found);
                if (c.field->getNumbers && c.field->setNumbers) {
                  c.restCount = c.field->getNumbers(*found, c.restNumbers);
                  c.direct = true;
                }
              }
              break;
            }
          }
          if (!c.usable) Log::Warning("animator on '" + gameObject()->name + "': '" + target->name + "' cannot take " + curve.key);
        }
        // Channels without a usable target are stored too, so the indices stay parallel to the
        // curves and a missing target is warned about once per property.
        channels_.push_back(std::move(c));
        index = static_cast<int>(channels_.size()) - 1;
      }
      curveChannels_[si].push_back(index);
    }
  }
}

void Animator::Write(Channel& c, const PropertyCurve& curve, const std::array<float, 4>& v) {
  GameObject* target = c.target.Get();
  if (!c.usable || !target) return;
  Transform& t = target->transform();
  switch (curve.property) {
    case CurveProperty::Position:
      // Position curves are offsets from rest: a rest of (2, 3, 0) with a sample of (1, 0) gives
      // (3, 3, 0). A curve of two numbers leaves z at rest.
      t.SetLocalPosition(c.restVector + Vec3{v[0], v[1], curve.arity == 3 ? v[2] : 0.0f});
      break;
    case CurveProperty::Scale: {
      // Scale curves are factors on the rest scale, and a single number acts on x and y only: a
      // rest of (2, 2, 1) with a sample of 1.5 gives (3, 3, 1).
      const Vec3 k = curve.arity == 1 ? Vec3{v[0], v[0], 1} : Vec3{v[0], v[1], curve.arity == 3 ? v[2] : 1.0f};
      t.SetLocalScale({c.restVector.x * k.x, c.restVector.y * k.y, c.restVector.z * k.z});
      break;
    }
    case CurveProperty::Rotation: t.SetLocalRotation(c.restFloat + v[0]); break;
    case CurveProperty::Active: target->SetActive(v[0] >= 0.5f); break;
    case CurveProperty::AnchoredPosition:
    case CurveProperty::SizeDelta:
      // Unlike Position, the sample replaces the value here instead of adding to it. Bind stored a
      // RectTransform for these two properties, so the cast fits.
      if (auto* rt = static_cast<RectTransform*>(c.component.Get())) {
        (curve.property == CurveProperty::SizeDelta ? rt->sizeDelta : rt->anchoredPosition) = {v[0], v[1]};
      }
      break;
    case CurveProperty::Field: {
      Component* comp = c.component.Get();
      if (!comp) return;
      if (c.direct) {
        // Other elements keep their rest values. A value the field refuses goes the JSON way,
        // which says why.
        std::array<float, 4> numbers = v;
        int count = curve.arity;
        if (curve.element >= 0) {
          // With element 3 of a field resting at (1, 0.8, 0.6, 1), a sample of 0.5 writes (1, 0.8,
          // 0.6, 0.5).
          numbers = c.restNumbers;
          numbers[static_cast<std::size_t>(curve.element)] = v[0];
          count = c.restCount;
        }
        if (c.field->setNumbers(*comp, numbers, count)) {
          if (comp->gameObject()) comp->gameObject()->MarkChanged();  // a field may say where it draws
          break;
        }
      }
      WriteThroughJson(c, curve, v);
      break;
    }
  }
}

void Animator::WriteThroughJson(Channel& c, const PropertyCurve& curve, const std::array<float, 4>& v) {
  Component* comp = c.component.Get();
  // Written in place: numbers over numbers of an array of the same shape allocate nothing.
  nlohmann::json& j = c.scratch;
  if (curve.element >= 0) {
    // The other elements keep their rest values, as a fresh copy of the rest value would.
    if (!j.is_array() || j.size() != c.restJson.size()) {
      j = c.restJson;
    } else {
      for (std::size_t i = 0; i < j.size(); ++i) j[i] = c.restJson[i];
    }
    j[static_cast<std::size_t>(curve.element)] = v[0];
  } else if (curve.arity == 1) {
    if (curve.boolean) {
      j = v[0] >= 0.5f;
    } else {
      j = v[0];
    }
  } else {
    if (!j.is_array() || j.size() != static_cast<std::size_t>(curve.arity)) {
      j = nlohmann::json::array();
      for (int i = 0; i < curve.arity; ++i) j.push_back(0.0f);
    }
    for (int i = 0; i < curve.arity; ++i) j[static_cast<std::size_t>(i)] = v[static_cast<std::size_t>(i)];
  }
  WriteContext ctx;
  try {
    c.field->read(*comp, j, ctx);
    if (comp->gameObject()) comp->gameObject()->MarkChanged();  // a field may say where it draws
  } catch (const std::exception& e) {
    Log::Warning("animator on '" + gameObject()->name + "': cannot set " + curve.key + ": " + e.what());
    // One refusal switches the channel off, so the warning does not repeat each frame; Write and
    // Restore skip it from then on.
    c.usable = false;
  }
}

// Puts back what Bind saved. Any curve of the channel would do here, because those sharing it have
// the same path and key.
void Animator::Restore(Channel& c) {
  GameObject* target = c.target.Get();
  if (!c.usable || !target) return;
  const PropertyCurve& curve = *c.curve;
  switch (curve.property) {
    case CurveProperty::Position: target->transform().SetLocalPosition(c.restVector); break;
    case CurveProperty::Scale: target->transform().SetLocalScale(c.restVector); break;
    case CurveProperty::Rotation: target->transform().SetLocalRotation(c.restFloat); break;
    case CurveProperty::Active: target->SetActive(c.restActive); break;
    case CurveProperty::AnchoredPosition:
    case CurveProperty::SizeDelta:
      if (auto* rt = static_cast<RectTransform*>(c.component.Get())) {
        (curve.property == CurveProperty::SizeDelta ? rt->sizeDelta : rt->anchoredPosition) = c.restVector.xy();
      }
      break;
    case CurveProperty::Field:
      if (Component* comp = c.component.Get()) {
        // When setNumbers refuses, control goes on to the JSON form of the same rest value.
        if (c.direct && c.field->setNumbers(*comp, c.restNumbers, c.restCount)) {
          if (comp->gameObject()) comp->gameObject()->MarkChanged();
          break;
        }
        WriteContext ctx;
        try {
          c.field->read(*comp, c.restJson, ctx);
          if (comp->gameObject()) comp->gameObject()->MarkChanged();
        } catch (const std::exception&) {
          c.usable = false;
        }
      }
      break;
  }
}

void Animator::ApplyPose() {
  if (!state_) return;
  // state_ points into the states vector, so its distance from the start is the state's index in
  // curveChannels_.
  const auto si = static_cast<std::size_t>(state_ - controller.controller->states.data());
  for (std::size_t i = 0; i < state_->curves.size(); ++i) {
    // The state's own curve is passed on, because the channel's curve is the first one bound to
    // that property and may belong to another state.
    Write(channels_[static_cast<std::size_t>(curveChannels_[si][i])], state_->curves[i], state_->curves[i].Sample(time_));
  }
}

void Animator::Enter(const AnimationState& state, int hops) {
  if (state_) {
    const auto si = static_cast<std::size_t>(state_ - controller.controller->states.data());
    // A property that only the old state animates would otherwise keep its last value. Entering
    // the current state again also passes here and restarts from rest.
    for (int ci : curveChannels_[si]) Restore(channels_[static_cast<std::size_t>(ci)]);
  }
  state_ = &state;
  time_ = 0;
  // Raised before any event fires, so a FireEvents call further up the stack sees that its state
  // was left.
  ++generation_;
  ApplyPose();
  // Starting from -1 includes events at time 0. False means that an event has already entered
  // another state or the object is gone, so this call must not go on to next.
  if (!FireEvents(-1, 0)) return;
  if (!state.loop && state.length <= 0 && !state.next.empty() && hops < kMaxHops) {
    Enter(*controller.controller->FindState(state.next), hops + 1);
  }
}

// Fires the events later than after and no later than upTo: from 0.2 to 0.5, an event at 0.5 fires
// and one at 0.2 does not, as the previous step had it. Returns false once a call changed the
// state or took the game object away.
bool Animator::FireEvents(float after, float upTo) {
  // The counter is compared rather than state_, because entering the same state again must stop
  // the loop too.
  const std::uint64_t generation = generation_;
  const AnimationState* state = state_;
  for (const AnimationEvent& e : state->events) {
    if (e.time <= after || e.time > upTo) continue;
    // A named event goes to the matching bindings of this animator; one without a name carries its
    // own target and operation.
    if (!e.event.empty()) {
      for (const AnimatorEventBinding& b : events) {
        if (b.event == e.event) b.call.Invoke();
        if (generation_ != generation || !gameObject()) return false;
      }
    } else {
      GameObject* target = e.path.empty() ? gameObject() : gameObject()->FindChild(e.path);
      Binding::InvokeOn(target, e.component, e.operation, e.argument);
    }
    if (generation_ != generation || !gameObject()) return false;
  }
  return true;
}

void Animator::Advance(float dt) {
  // A clock that stands still leaves the pose alone and fires nothing.
  if (!state_ || dt <= 0) return;
  const AnimationState& s = *state_;
  float before = time_;
  time_ += dt * speed;
  if (s.loop) {
    // With length 1, a step of 0.3 from 0.9 reaches 1.2: events after 0.9 up to 1 fire, the time
    // wraps to about 0.2, and events from 0 to 0.2 fire after the pose.
    while (time_ >= s.length) {
      // After a change of state time_ belongs to the new state, so it must not be wrapped here.
      if (!FireEvents(before, s.length)) return;
      time_ -= s.length;
      before = -1;  // the next round fires its events at 0 again
    }
    ApplyPose();
    FireEvents(before, time_);
    return;
  }
  const bool ended = time_ >= s.length;
  // Holding at the end keeps the last pose. On later calls before equals the length, so no event
  // fires twice and next is not entered again.
  if (ended) time_ = s.length;
  ApplyPose();
  // Events at the very end fire before the move to next, and one that switches the state itself
  // takes precedence over it.
  if (!FireEvents(before, time_)) return;
  if (ended && before < s.length && !s.next.empty()) Enter(*controller.controller->FindState(s.next));
}

void Animator::Update() {
  EnsureStarted();
  const Clock& clock = world().clock();
  Advance(unscaledTime ? clock.unscaledDeltaTime() : clock.deltaTime());
}

void Animator::SetTrigger(const std::string& trigger) {
  lastTrigger = trigger;
  // Comes before Enter, which needs the channels that Bind makes; on a first call the initial
  // state is therefore entered before the triggered one.
  EnsureStarted();
  if (!controller.controller) return;
  const AnimationState* s = controller.controller->StateForTrigger(trigger);
  // Repeating the trigger of a looping state does not restart it, while a state that plays once
  // begins again from 0.
  if (!s || (s == state_ && s->loop)) return;
  Enter(*s);
}

void Animator::Play(const std::string& state) {
  EnsureStarted();
  if (!controller.controller) return;
  // Restarts the state even if it is already looping; an unknown name changes nothing.
  if (const AnimationState* s = controller.controller->FindState(state)) Enter(*s);
}

TETHER_REGISTER(Animator, "Animator",
                .About("Leaving a state puts back the rest values of what it animated, so poses never pile up.")
                .Field("controller", &Animator::controller)
                .Doc("asset under assets/animations, e.g. \"SceneTransition\"")
                .Field("unscaledTime", &Animator::unscaledTime)
                .Doc("advances on real time instead of game time")
                .Field("speed", &Animator::speed)
                .Doc("playback rate")
                .Field("events", &Animator::events)
                .Doc("what each named animation event calls, e.g. {\"event\": \"Closed\", "
                     "\"target\": \"GameplayController\", \"component\": \"GameplayController\", "
                     "\"operation\": \"setHasLevelBegan\"}")
                .State("lastTrigger", &Animator::lastTrigger)
                .StateFn("state", [](const Animator& a) { return a.currentState(); })
                .StateFn("stateTime", [](const Animator& a) { return a.stateTime(); })
                .Operation("SetTrigger", &Animator::SetTrigger)
                .Operation("Play", &Animator::Play));

}  // namespace tether
