#pragma once
// A ribbon that follows its object: it records the object's position as it moves (a new point
// once it has moved `minVertexDistance`), forgets points older than `time` seconds of game time,
// and draws them from the head (t = 0, the object) to the tail (t = 1, the oldest point), with
// width and colour taken from its curve and gradient at that fraction of the length.
#include <vector>

#include "platform/anim/AnimationCurve.h"
#include "platform/render/Gradient.h"
#include "platform/render/Renderer.h"
#include "platform/render/StripMesh.h"

namespace tether {

class TrailRenderer : public Renderer {
 public:
  /// The most points a trail keeps: past it the oldest go early. Its buffers are sized for it
  /// when it is made, so that a trail growing in slow motion allocates nothing during play
  /// (at 60 frames a second it holds 8.5 s of frames, a 0.35 s trail down to a time scale of 0.04).
  static constexpr std::size_t kMaxPoints = 512;

  TrailRenderer();

  float time = 5;                  ///< lifetime of a point, seconds of game time
  AnimationCurve widthCurve;       ///< width over 0..1 (× widthMultiplier); empty: startWidth→endWidth
  float widthMultiplier = 1;
  float startWidth = 0.2f;         ///< world units at the head, used while widthCurve has no keys
  float endWidth = 0;              ///< world units at the tail
  Gradient colorGradient;          ///< colour and alpha over 0..1, head to tail
  float minVertexDistance = 0.1f;  ///< world units the object moves before a new point
  bool emitting = true;            ///< false: no new points, the old ones still age out
  bool additive = false;

  /// Forgets every point.
  void Clear() { points_.clear(); }
  int positionCount() const { return static_cast<int>(points_.size()); }
  Vec3 GetPosition(int index) const;
  /// Width at fraction t (0 head .. 1 tail), world units.
  float WidthAt(float t) const;

  void LateUpdate() override;
  bool Bounds(Vec2& min, Vec2& max) const override;
  void Draw(RenderContext& context) override;

  /// Records the object's position at game time `now` and drops points older than `time`.
  void Record(Vec3 position, double now);

 private:
  struct TrailPoint {
    Vec3 position;
    double born;
  };
  std::vector<TrailPoint> points_;  // oldest first; a vector keeps its capacity (a deque frees and takes blocks)
  std::vector<StripMesh::Point> strip_;
  std::vector<Vec2> path_;  // scratch of Draw, kept for the capacity
  StripMesh mesh_;
};

}  // namespace tether
