/*
 * Turns Box2D's sensor contacts into enter, stay and exit calls on components. AfterStep gathers
 * the touching pairs as sorted serial pairs, compares them with the previous step's list, resolves
 * the differences into reports that own their colliders, and only then calls hooks. DropCollider
 * ends a collider's pairs outside that cycle, possibly from within a hook, so delivery rechecks
 * the shared overlapping_ list as it goes. That list must stay sorted, since the comparison and
 * IsOverlapping both depend on it.
 */
#include "platform/box2d/TriggerTracker.h"

#include <algorithm>
#include <iterator>

#include "platform/physics/Collider2D.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody2D.h"

namespace tether {

namespace {
void CallHooks(GameObject& target, int phase, Collider2D& other) {
  // Hooks may add components (they wait for the next report) or destroy them (they stay in
  // the list, marked, until the end of the frame): walking by index sees each one once.
  const auto& components = target.components();
  const std::size_t n = components.size();
  // The count is fixed before any hook runs, so added components wait; the second bound guards
  // against a list that shrank.
  for (std::size_t i = 0; i < n && i < components.size(); ++i) {
    const std::shared_ptr<Component> c = components[i];  // alive while its hook runs
    if (!c->IsActiveAndEnabled()) continue;
    switch (phase) {
      case 0: c->OnTriggerEnter(other); break;
      case 1: c->OnTriggerStay(other); break;
      default: c->OnTriggerExit(other); break;
    }
  }
}
}  // namespace

TriggerTracker::TriggerTracker(Lookup lookup) : lookup_(std::move(lookup)) {
  // overlapping_ is included because it trades buffers with now_ in AfterStep.
  for (auto* pairs : {&now_, &entered_, &stayed_, &exited_, &overlapping_}) pairs->reserve(32);
  for (auto* reports : {&enterReports_, &stayReports_, &exitReports_}) reports->reserve(32);
}

void TriggerTracker::AfterStep(b2World& world) {
  std::vector<Pair>& now = now_;
  now.clear();
  for (b2Contact* contact = world.GetContactList(); contact; contact = contact->GetNext()) {
    // Box2D also lists contacts whose bounding boxes overlap while the shapes do not touch.
    if (!contact->IsTouching()) continue;
    const b2Fixture* fa = contact->GetFixtureA();
    const b2Fixture* fb = contact->GetFixtureB();
    if (!fa->IsSensor() && !fb->IsSensor()) continue;
    const ColliderRecord* ra = RecordOf(fa);
    const ColliderRecord* rb = RecordOf(fb);
    // Fixtures without a record are skipped, as are two fixtures of the same collider.
    if (!ra || !rb || ra == rb) continue;
    // The lower serial goes first, so 7 touching 3 and 3 touching 7 both become (3,7) and merge
    // below.
    now.emplace_back(std::min(ra->serial, rb->serial), std::max(ra->serial, rb->serial));
  }
  std::sort(now.begin(), now.end());
  now.erase(std::unique(now.begin(), now.end()), now.end());  // one pair per collider pair

  entered_.clear();
  stayed_.clear();
  exited_.clear();
  // If the last step had (1,2) and (3,4) and this one has (3,4) and (5,6), then (5,6) entered,
  // (3,4) stayed and (1,2) exited.
  std::set_difference(now.begin(), now.end(), overlapping_.begin(), overlapping_.end(), std::back_inserter(entered_));
  std::set_intersection(now.begin(), now.end(), overlapping_.begin(), overlapping_.end(), std::back_inserter(stayed_));
  std::set_difference(overlapping_.begin(), overlapping_.end(), now.begin(), now.end(), std::back_inserter(exited_));
  if (entered_.empty() && stayed_.empty() && exited_.empty()) return;
  changes_ += entered_.size() + exited_.size();

  Reports(Phase::Enter, entered_, enterReports_);
  Reports(Phase::Stay, stayed_, stayReports_);
  Reports(Phase::Exit, exited_, exitReports_);
  // The swap must come before delivery: hooks then see the new overlaps through IsOverlapping, and
  // a DropCollider call from a hook edits the list that Deliver checks.
  overlapping_.swap(now);  // the old list becomes next step's scratch
  // A hook that removes a collider ends its pairs at once; later reports of them are dropped.
  Deliver(enterReports_, true);
  Deliver(stayReports_, true);
  // Exited pairs are already gone from overlapping_, so the overlap check would suppress all of
  // these reports.
  Deliver(exitReports_, false);
  // Nothing keeps a collider alive past its step.
  enterReports_.clear();
  stayReports_.clear();
  exitReports_.clear();
}

// Call this while the serial can still be looked up, or its exit reports are dropped. It uses
// local lists, not the scratch members, because a hook may call it while AfterStep is walking
// those.
void TriggerTracker::DropCollider(std::uint64_t serial) {
  std::vector<Pair> gone;
  // Pairs are erased before any hook runs, so a nested call for the same collider finds nothing to
  // report twice. Erasing keeps the rest in sorted order.
  std::erase_if(overlapping_, [&](const Pair& p) {
    const bool hit = p.first == serial || p.second == serial;
    if (hit) gone.push_back(p);
    return hit;
  });
  changes_ += gone.size();
  if (!gone.empty()) Deliver(Reports(Phase::Exit, gone), false);
}

bool TriggerTracker::IsOverlapping(std::uint64_t a, std::uint64_t b) const {
  return std::binary_search(overlapping_.begin(), overlapping_.end(), Pair{std::min(a, b), std::max(a, b)});
}

std::vector<TriggerTracker::Report> TriggerTracker::Reports(Phase phase, const std::vector<Pair>& pairs) const {
  std::vector<Report> out;
  Reports(phase, pairs, out);
  return out;
}

void TriggerTracker::Reports(Phase phase, const std::vector<Pair>& pairs, std::vector<Report>& out) const {
  out.clear();
  for (const Pair& p : pairs) {
    ColliderRecord* a = lookup_(p.first);
    ColliderRecord* b = lookup_(p.second);
    // A pair is skipped when either collider no longer has a record.
    if (!a || !b) continue;
    // Shared ownership keeps both colliders readable while hooks run, whatever they destroy.
    out.push_back({phase, p, std::static_pointer_cast<Collider2D>(a->collider->shared_from_this()),
                   std::static_pointer_cast<Collider2D>(b->collider->shared_from_this())});
  }
}

void TriggerTracker::Deliver(const std::vector<Report>& reports, bool onlyWhileOverlapping) {
  for (const Report& r : reports) {
    if (onlyWhileOverlapping && !IsOverlapping(r.pair.first, r.pair.second)) continue;
    Tell(r.phase, *r.a, *r.b);
    // Checked again because the first side's hooks may have ended the pair.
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
  // A body on the collider's own object was already reached by the first call, so this avoids
  // telling it twice.
  if (bodyObject && bodyObject != own) CallHooks(*bodyObject, p, other);
}

}  // namespace tether
