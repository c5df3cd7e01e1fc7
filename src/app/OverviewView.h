#pragma once
// The level overview: the main camera held still over the whole course (from the start of its
// follow range to the end), the HUD hidden, and a character's path drawn as a line over the
// level. Made for a window as wide as the course (tools/levels/overview.py sizes it).
#include <vector>

#include "platform/core/Math.h"

namespace tether {

class World;

class OverviewView {
 public:
  explicit OverviewView(std::vector<Vec2> path) : path_(std::move(path)) {}

  /// Run before every frame: sets the view up again after a scene load.
  void Apply(World& world) const;

  /// World units the view shows beyond the camera's follow range at each end.
  static constexpr float kMargin = 12;

 private:
  std::vector<Vec2> path_;
};

}  // namespace tether
