#pragma once
// The level overview: the main camera held still over the whole course (from the start of its
// follow range to the end), the HUD hidden, and a character's path drawn as a line over the
// level. Made for a window as wide as the course, or for one part of it at a time
// (tools/levels/overview.py sizes the window and stitches the parts).
#include <optional>
#include <vector>

#include "platform/core/Math.h"

namespace tether {

class World;

class OverviewView {
 public:
  /// `from`: the view's left edge in world x; without it the view is centred on the course.
  OverviewView(std::vector<Vec2> path, std::optional<float> from) : path_(std::move(path)), from_(from) {}

  /// Run before every frame: sets the view up again after a scene load.
  void Apply(World& world) const;

  /// World units the view shows beyond the camera's follow range at each end.
  static constexpr float kMargin = 12;
  /// Half the view's height, world units: more than a level's camera, so that the highest
  /// throws stay in the picture.
  static constexpr float kHalfHeight = 8;

 private:
  std::vector<Vec2> path_;
  std::optional<float> from_;
};

}  // namespace tether
