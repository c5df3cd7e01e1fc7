#pragma once
// The renderers of one world by where they are, so that a frame looks at the ones near the
// view and not at every renderer of a long level. A renderer that stands still is kept by its
// steady rectangle (Renderer::SteadyBounds) in one of a few bands by width, each sorted by left
// edge: the renderers that may reach into a view are a range of each band. Renderers that move
// (their object or a parent moved, was re-parented or marked changed), draw in screen space or
// change on their own (lines, trails) are looked at every frame; one that has not moved for
// kSettleFrames frames settles into its band again. New renderers settle at once.
//
// The world's change journal tells the index what moved: it is delivered before every look.
// Allocates nothing in a frame where no renderer is made, settles or grows a band past its room.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace tether {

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

  /// Renderers that no index has taken yet, of every world (Renderer keeps its place in it).
  static std::vector<Renderer*>& Waiting();

 private:
  friend class Renderer;
  struct Entry {
    float minX, maxX, minY, maxY;
    Renderer* renderer;  // null: left (moved or gone) since the band was last rebuilt
  };
  static constexpr int kBands = 32;  // band b holds widths up to 2^b world units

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
  void Rebuild(int band);

  World& world_;
  std::array<std::vector<Entry>, kBands> bands_;
  std::array<std::size_t, kBands> holes_{};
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
  float reach = 1;  // the widest entry of the band
  for (int b = 0; b < kBands; ++b, reach *= 2) {
    const std::vector<Entry>& band = bands_[b];
    if (band.empty()) continue;
    // Entries starting further left than the band's reach end before the view does.
    const float from = viewMin.x - reach;
    std::size_t lo = 0, hi = band.size();
    while (lo < hi) {
      const std::size_t mid = (lo + hi) / 2;
      if (band[mid].minX < from)
        lo = mid + 1;
      else
        hi = mid;
    }
    for (std::size_t i = lo; i < band.size() && band[i].minX <= viewMax.x; ++i) {
      const Entry& e = band[i];
      if (!e.renderer || e.maxX < viewMin.x || e.maxY < viewMin.y || e.minY > viewMax.y) continue;
      f(*e.renderer);
    }
  }
}

}  // namespace tether
