#include "platform/box2d/TriggerTracker.h"

#include <algorithm>
#include <iterator>

#include "platform/physics/Collider2D.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody2D.h"

namespace tether {

namespace {
void CallHooks(GameObject& target, int phase, Collider2D& other) {
  const auto components = target.components();  // hooks may add or remove components
  for (const auto& c : components) {
    if (!c->IsActiveAndEnabled()) continue;
    switch (phase) {
      case 0: c->OnTriggerEnter(other); break;
      case 1: c->OnTriggerStay(other); break;
      default: c->OnTriggerExit(other); break;
    }
  }
}
}  // namespace

void TriggerTracker::AfterStep(b2World& world) {
  std::vector<Pair> now;
  for (b2Contact* contact = world.GetContactList(); contact; contact = contact->GetNext()) {
    if (!contact->IsTouching()) continue;
    const b2Fixture* fa = contact->GetFixtureA();
    const b2Fixture* fb = contact->GetFixtureB();
    if (!fa->IsSensor() && !fb->IsSensor()) continue;
    const ColliderRecord* ra = RecordOf(fa);
    const ColliderRecord* rb = RecordOf(fb);
    if (!ra || !rb || ra == rb) continue;
    now.emplace_back(std::min(ra->serial, rb->serial), std::max(ra->serial, rb->serial));
  }
  std::sort(now.begin(), now.end());
  now.erase(std::unique(now.begin(), now.end()), now.end());  // one pair per collider pair

  std::vector<Pair> entered, stayed, exited;
  std::set_difference(now.begin(), now.end(), overlapping_.begin(), overlapping_.end(), std::back_inserter(entered));
  std::set_intersection(now.begin(), now.end(), overlapping_.begin(), overlapping_.end(), std::back_inserter(stayed));
  std::set_difference(overlapping_.begin(), overlapping_.end(), now.begin(), now.end(), std::back_inserter(exited));
  if (entered.empty() && stayed.empty() && exited.empty()) return;

  auto enter = Reports(Phase::Enter, entered);
  auto stay = Reports(Phase::Stay, stayed);
  auto exit = Reports(Phase::Exit, exited);
  overlapping_ = std::move(now);
  // A hook that removes a collider ends its pairs at once; later reports of them are dropped.
  Deliver(enter, true);
  Deliver(stay, true);
  Deliver(exit, false);
}

void TriggerTracker::DropCollider(std::uint64_t serial) {
  std::vector<Pair> gone;
  std::erase_if(overlapping_, [&](const Pair& p) {
    const bool hit = p.first == serial || p.second == serial;
    if (hit) gone.push_back(p);
    return hit;
  });
  if (!gone.empty()) Deliver(Reports(Phase::Exit, gone), false);
}

bool TriggerTracker::IsOverlapping(std::uint64_t a, std::uint64_t b) const {
  return std::binary_search(overlapping_.begin(), overlapping_.end(), Pair{std::min(a, b), std::max(a, b)});
}

std::vector<TriggerTracker::Report> TriggerTracker::Reports(Phase phase, const std::vector<Pair>& pairs) const {
  std::vector<Report> out;
  out.reserve(pairs.size());
  for (const Pair& p : pairs) {
    ColliderRecord* a = lookup_(p.first);
    ColliderRecord* b = lookup_(p.second);
    if (!a || !b) continue;
    // Shared ownership keeps both colliders readable while hooks run, whatever they destroy.
    out.push_back({phase, p, std::static_pointer_cast<Collider2D>(a->collider->shared_from_this()),
                   std::static_pointer_cast<Collider2D>(b->collider->shared_from_this())});
  }
  return out;
}

void TriggerTracker::Deliver(const std::vector<Report>& reports, bool onlyWhileOverlapping) {
  for (const Report& r : reports) {
    if (onlyWhileOverlapping && !IsOverlapping(r.pair.first, r.pair.second)) continue;
    Tell(r.phase, *r.a, *r.b);
    if (onlyWhileOverlapping && !IsOverlapping(r.pair.first, r.pair.second)) continue;
    Tell(r.phase, *r.b, *r.a);
  }
}

void TriggerTracker::Tell(Phase phase, Collider2D& self, Collider2D& other) {
  GameObject* own = self.gameObject();
  if (!own || self.IsDestroyed()) return;
  const int p = static_cast<int>(phase);
  CallHooks(*own, p, other);
  Rigidbody2D* body = self.attachedRigidbody();
  GameObject* bodyObject = body ? body->gameObject() : nullptr;
  if (bodyObject && bodyObject != own) CallHooks(*bodyObject, p, other);
}

}  // namespace tether
