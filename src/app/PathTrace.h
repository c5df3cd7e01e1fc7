#pragma once
// The character's way through a run, one "x y" line per frame (world units), for the level
// overview picture (tools/levels/overview.py): --trace FILE writes it, --overview FILE reads it.
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace tether {

class World;

class PathTrace {
 public:
  /// Notes where the character (the object tagged "Player") is; frames without one are skipped.
  void Record(const World& world);
  /// Writes the points; false when the file cannot be written.
  bool Save(const std::string& path) const;
  /// The points of a trace file; throws std::runtime_error naming the line of a bad one.
  static std::vector<Vec2> Load(const std::string& path);

  const std::vector<Vec2>& points() const { return points_; }

 private:
  std::vector<Vec2> points_;
};

}  // namespace tether
