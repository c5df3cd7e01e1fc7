#include "grapple/SpiderRope.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/LineRenderer.h"
#include "platform/scene/TypeRegistry.h"

namespace tether {

void SpiderRope::Start() {
  line = GetComponent<LineRenderer>();
  if (!line) line = gameObject()->AddComponent<LineRenderer>();
  line->startWidth = line->endWidth = line_width;
  line->startColor = line->endColor = mat;
  line->SetPositionCount(2);
  Hide();
}

void SpiderRope::Hide() {
  if (line) line->SetPositions({Vec3{}, Vec3{}});
}

void SpiderRope::setStart(Vec2 targetPos) {
  if (!origin) return;
  // A shot at the base itself has no direction: the tip waits on the base.
  const Vec2 base = origin->position();
  const Vec2 dir = (targetPos - base).Normalized();
  velocity = Vec3(dir * speed);
  transform().SetPosition(Vec3(base + dir));
  pull = false;
  update = true;
  swept = {};
  // Every reset still running would end this shot early, not only the last one recorded.
  StopAllSequences();
  timer = {};
}

void SpiderRope::Update() {
  if (!update || !origin) return;
  const float dt = world().clock().deltaTime();
  const Vec2 base = origin->position();
  if (!pull) {
    if (!SweepTo(Vec2(velocity.xy()) * dt)) transform().Translate(velocity * dt);
    if ((transform().position().xy() - base).Magnitude() > kMaxReach) {
      update = false;
      Hide();
      return;
    }
  } else {
    const Vec2 tip = transform().position().xy();
    const Vec2 d = tip - base;
    // A constant part plus a part that grows with the length; once per frame, not per step.
    const Vec2 f = d.Normalized() * 0.25f + d * 0.75f;
    origin->AddForce(f * pull_force, ForceMode2D::Force);
    if (target) {
      target->AddForce(-f * (target_pull * mass), ForceMode2D::Force);
      transform().SetPosition(Vec3(target->position() + offset));
    }
  }
  if (line) {
    line->SetPosition(0, Vec3(transform().position().xy()));
    line->SetPosition(1, Vec3(origin->position()));
  }
}

bool SpiderRope::SweepTo(Vec2 move) {
  // The tip flies further in a frame than it is wide, and physics may step less often than
  // frames come: what it passes on the way counts as touched, not only where it lands.
  if (move.SqrMagnitude() == 0) return false;
  auto* own = GetComponent<Collider2D>();
  if (!own || !own->enabled()) return false;
  const Vec2 from = transform().position().xy();
  Physics2D::Cast(*own, move, hits);
  for (const RaycastHit2D& hit : hits) {
    if (!Touchable(*hit.collider)) continue;
    transform().SetPosition(Vec3(from + move * hit.fraction));
    Touch(*hit.collider);
    return true;
  }
  return false;
}

bool SpiderRope::Touchable(const Collider2D& other) const {
  const Rigidbody2D* body = other.attachedRigidbody();
  return !(origin && body == origin.Get());  // the base's own colliders
}

void SpiderRope::OnTriggerEnter(Collider2D& other) {
  if (!update) return;  // an idle tip parked somewhere touches nothing
  // The sweep already touched it this shot; its overlap reaching physics later is not news.
  if (swept.Get() == &other) return;
  if (Touchable(other)) Touch(other);
}

void SpiderRope::Touch(Collider2D& other) {
  swept = &other;
  Rigidbody2D* body = other.attachedRigidbody();
  if (other.gameObject()->tag == "RedPoint") pull = true;
  velocity = {};
  timer = StartSequence(reset(stayTime));
  target = body;
  if (!body) return;
  // Half the way from the tip to the body's centre, beyond the centre: where the tip rides.
  offset = (body->position() - transform().position().xy()) * 0.5f;
  mass = body->mass();
}

Sequence SpiderRope::reset(float delay) {
  co_await WaitForSeconds{delay};
  update = false;
  Hide();
}

TETHER_REGISTER(SpiderRope, "SpiderRope",
    .About("The tip object carries a trigger collider on a dynamic Rigidbody2D with gravity scale 0.")
    .Field("mat", &SpiderRope::mat)
    .Doc("the thread's colour")
    .Field("origin", &SpiderRope::origin)
    .Doc("the base Rigidbody2D")
    .Field("line_width", &SpiderRope::line_width)
    .Doc("world units")
    .Field("speed", &SpiderRope::speed)
    .Doc("tip flight, world units/s")
    .Field("pull_force", &SpiderRope::pull_force)
    .Doc("force scale on the base")
    .Field("target_pull", &SpiderRope::target_pull)
    .Doc("force scale on the touched body")
    .Field("stayTime", &SpiderRope::stayTime)
    .Doc("seconds from a contact to the end")
    .State("velocity", &SpiderRope::velocity)
    .State("pull", &SpiderRope::pull)
    .State("update", &SpiderRope::update)
    .State("target", &SpiderRope::target)
    .State("offset", &SpiderRope::offset)
    .State("mass", &SpiderRope::mass));

}  // namespace tether
