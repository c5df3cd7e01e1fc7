#pragma once
// Which trigger pairs overlap, step to step. After each Box2D step the touching contacts that
// involve a sensor are read off the world and compared with the previous step's: new pairs
// report OnTriggerEnter, lasting ones OnTriggerStay, vanished ones OnTriggerExit, to both
// colliders' objects (and to each one's Rigidbody2D object when that is another object).
// Reports go out after the step, in pair order, so hooks may change the world freely.
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include <box2d/box2d.h>

#include "platform/box2d/PhysicsRecords.h"

namespace tether {

class TriggerTracker {
 public:
  using Lookup = std::function<ColliderRecord*(std::uint64_t serial)>;
  explicit TriggerTracker(Lookup lookup);

  /// Reads the overlaps after a step and reports what changed (and what lasted).
  void AfterStep(b2World& world);
  /// A collider leaves physics: its partners (and it) hear OnTriggerExit now.
  void DropCollider(std::uint64_t serial);
  bool IsOverlapping(std::uint64_t a, std::uint64_t b) const;
  bool empty() const { return overlapping_.empty(); }
  /// Pairs that began or ended touching so far (the trigger events, for tests and benchmarks).
  std::uint64_t changes() const { return changes_; }

 private:
  using Pair = std::pair<std::uint64_t, std::uint64_t>;  // lower serial first
  enum class Phase { Enter, Stay, Exit };
  struct Report {
    Phase phase;
    Pair pair;
    std::shared_ptr<Collider2D> a, b;
  };
  std::vector<Report> Reports(Phase phase, const std::vector<Pair>& pairs) const;
  void Reports(Phase phase, const std::vector<Pair>& pairs, std::vector<Report>& out) const;
  void Deliver(const std::vector<Report>& reports, bool onlyWhileOverlapping);
  static void Tell(Phase phase, Collider2D& self, Collider2D& other);

  Lookup lookup_;
  std::vector<Pair> overlapping_;  // sorted
  // Scratch of AfterStep, kept from step to step so that a step allocates nothing.
  std::vector<Pair> now_, entered_, stayed_, exited_;
  std::vector<Report> enterReports_, stayReports_, exitReports_;
  std::uint64_t changes_ = 0;
};

}  // namespace tether
