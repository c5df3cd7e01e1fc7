#pragma once
// The renderers of one world by where they are, so that a frame looks at the ones near the
// view and not at every renderer of a long level. A renderer that stands still is kept by its
// steady rectangle (Renderer::SteadyBounds) in one of a few bands by width, each sorted by left
// edge: the renderers that may reach into a view are a range of each band. Renderers that move
// (their object or a parent moved, was re-parented or marked changed), draw in screen space or
// change on their own (lines, trails) are looked at every frame; one that has not moved for
// kSettleFrames frames settles into its band again. New renderers settle at once.
//
// Parallax layers move every frame wherever they are in the level. The layers that follow the
// camera by the same shares and saw it at the same place move alike: such a layer is in step
// with its drift (one per pair of shares), moves without the change journal, and the renderers
// below it are kept in the drift's own space, which travels with the camera's position times
// the shares: a frame looks there with its view moved back by as much. A layer out of step (new,
// enabled again, its shares changed, or it saw the camera elsewhere than the others) moves as
// anything else does, through the journal. A renderer below two layers is looked at every frame.
//
// The world's change journal tells the index what moved: it is delivered before every look.
// Allocates nothing in a frame where no renderer is made, settles or grows a band past its room.
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace tether {

class Parallax;
class Renderer;
class World;

class RendererIndex {
 public:
  /// The world's index, made on first use (it then starts the world's change journal).
  static RendererIndex& Of(World& world);
  explicit RendererIndex(World& world);
  ~RendererIndex();
  RendererIndex(const RendererIndex&) = delete;
  RendererIndex& operator=(const RendererIndex&) = delete;

  /// Frames a moved renderer stays looked at every frame after its last change.
  static constexpr std::uint32_t kSettleFrames = 30;

  /// Brings the index up to date (renderers made since, changes, renderers that settled) and
  /// calls `f(Renderer&)` once for each of the world's renderers that may overlap the rectangle
  /// [viewMin, viewMax] or draws in screen space, in no particular order. It offers more than
  /// that (inactive, disabled, not drawing now): the caller checks each one.
  template <class F>
  void ForEachCandidate(Vec2 viewMin, Vec2 viewMax, F&& f);

  std::size_t settledCount() const;
  std::size_t movingCount() const { return moving_.size(); }
  /// Settled renderers kept in a parallax drift's space.
  std::size_t driftingCount() const;
  /// Pairs of shares that parallax layers move by, each with a space of its own.
  std::size_t driftCount() const { return spaces_.size() - 1; }
  /// At most this many: layers of further shares move through the journal.
  static constexpr std::size_t kMaxDrifts = 16;

  /// A parallax layer about to move to where the camera, seen at `camera`, puts it: true when
  /// it is in step with its drift, and the move needs no journal (Transform::SetPositionUnjournaled);
  /// false when it must be journaled (Transform::SetPosition).
  bool StepLayer(Parallax& layer, Vec2 camera);

  /// Renderers that no index has taken yet, of every world (Renderer keeps its place in it).
  static std::vector<Renderer*>& Waiting();

 private:
  friend class Renderer;
  struct Entry {
    float minX, maxX, minY, maxY;
    Renderer* renderer;  // null: left (moved or gone) since the band was last rebuilt
  };
  static constexpr int kBands = 32;  // band b holds widths up to 2^b world units
  // Settled renderers in one space: space 0 is the world's, each other one a parallax drift's,
  // whose coordinates are the world's less the drift's offset.
  struct Space {
    std::array<std::vector<Entry>, kBands> bands;
    std::array<std::size_t, kBands> holes{};
    Vec2 factor;                 // the layers' shares of the camera's travel, x and y
    Vec2 camera;                 // where the layers saw the camera on their last move
    Vec2 offset;                 // camera × factor: where the space stands in the world
    std::uint64_t stamp = 0;     // the last sample of the camera (unique in the process; 0: none)
    std::uint64_t previous = 0;  // the one before it
    std::uint64_t frame = 0;     // the world's frame of the last sample
  };

  void Refresh();
  void Take(Renderer& r);
  void Changed(Renderer& r);
  void Remove(Renderer& r);
  void StartMoving(Renderer& r);
  void StopMoving(Renderer& r);
  /// Queues `r` for its band when it has a steady, finite rectangle; false otherwise.
  bool Settle(Renderer& r);
  void Unsettle(Renderer& r);
  void MergeArrivals();
  void Rebuild(Space& space, int band);
  /// The space `r` may settle in: the world's (0), the drift of the one layer above it that is in
  /// step; -1 when it may not settle there (a layer out of step, or two).
  int SpaceOf(const Renderer& r) const;
  std::size_t DriftOf(Vec2 factor);

  World& world_;
  std::vector<Space> spaces_;
  std::vector<Entry> arrivals_;  // settling this refresh, merged into their bands at its end
  std::vector<Entry> scratch_;   // the merge's other buffer (swapped with a band, room kept)
  std::vector<Renderer*> moving_;
  // Per moving renderer (same slot), the refresh of its last change: the refreshes walk these
  // numbers, not the renderers, to find the ones due to settle.
  std::vector<std::uint32_t> movedAt_;
  std::uint32_t frame_ = 0;  // refreshes so far
};

template <class F>
void RendererIndex::ForEachCandidate(Vec2 viewMin, Vec2 viewMax, F&& f) {
  Refresh();
  for (std::size_t i = 0; i < moving_.size(); ++i) f(*moving_[i]);
  for (std::size_t s = 0; s < spaces_.size(); ++s) {
    const Space& space = spaces_[s];
    Vec2 lo = viewMin, hi = viewMax;
    if (s > 0) {
      // The view in the drift's space, widened by more than the rounding between a layer's
      // place and the drift's offset (the frame renderer culls by the exact rectangle).
      const float pad = 0.05f + 1e-5f * (std::abs(viewMin.x) + std::abs(viewMax.x) + std::abs(viewMin.y) +
                                         std::abs(viewMax.y) + std::abs(space.offset.x) + std::abs(space.offset.y));
      lo = viewMin - space.offset - Vec2{pad, pad};
      hi = viewMax - space.offset + Vec2{pad, pad};
    }
    float reach = 1;  // the widest entry of the band
    for (int b = 0; b < kBands; ++b, reach *= 2) {
      const std::vector<Entry>& band = space.bands[b];
      if (band.empty()) continue;
      // Entries starting further left than the band's reach end before the view does.
      const float from = lo.x - reach;
      std::size_t first = 0, last = band.size();
      while (first < last) {
        const std::size_t mid = (first + last) / 2;
        if (band[mid].minX < from)
          first = mid + 1;
        else
          last = mid;
      }
      for (std::size_t i = first; i < band.size() && band[i].minX <= hi.x; ++i) {
        const Entry& e = band[i];
        if (!e.renderer || e.maxX < lo.x || e.maxY < lo.y || e.minY > hi.y) continue;
        f(*e.renderer);
      }
    }
  }
}

}  // namespace tether
