#include "platform/render/RendererIndex.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Services.h"
#include "platform/core/World.h"
#include "platform/render/Renderer.h"

namespace tether {

namespace {
int BandOf(float width) {
  int b = 0;
  for (float reach = 1; reach < width && b < 31; reach *= 2) ++b;
  return b;
}
bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
bool ByLeftEdge(const auto& a, const auto& b) { return a.minX < b.minX; }
}  // namespace

std::vector<Renderer*>& RendererIndex::Waiting() {
  static std::vector<Renderer*> waiting;
  return waiting;
}

RendererIndex& RendererIndex::Of(World& world) {
  auto& index = world.services().renderers;
  if (!index) index = std::make_unique<RendererIndex>(world);
  return *index;
}

RendererIndex::RendererIndex(World& world) : world_(world) {
  world_.KeepChangeJournal();
  moving_.reserve(256);
  movedAt_.reserve(256);
  arrivals_.reserve(256);
}

RendererIndex::~RendererIndex() {
  // Renderers that outlive their world's services (held elsewhere) forget this index.
  auto orphan = [](Renderer& r) {
    r.index_ = nullptr;
    r.place_ = Renderer::Place::Orphan;
  };
  for (Renderer* r : moving_) orphan(*r);
  for (auto& band : bands_) {
    for (const Entry& e : band) {
      if (e.renderer) orphan(*e.renderer);
    }
  }
}

std::size_t RendererIndex::settledCount() const {
  std::size_t n = 0;
  for (int b = 0; b < kBands; ++b) n += bands_[b].size() - holes_[b];
  return n;
}

void RendererIndex::Refresh() {
  ++frame_;  // wraps: only differences of frame numbers are used
  // What moved first: a renderer taken below has its rectangle of now.
  world_.DeliverChanges();
  auto& waiting = Waiting();
  for (std::size_t i = 0; i < waiting.size();) {
    Renderer* r = waiting[i];
    const GameObject* o = r->gameObject();
    if (!o || &o->world() != &world_) {
      ++i;  // another world's, or not on an object yet
      continue;
    }
    waiting[i] = waiting.back();
    waiting[i]->placeSlot_ = i;
    waiting.pop_back();
    Take(*r);
  }
  // Only the frame numbers are read here: a moving renderer is looked at when it is due.
  for (std::size_t i = 0; i < moving_.size();) {
    if (frame_ - movedAt_[i] + 1 < kSettleFrames) {  // frames without a change, this one counted
      ++i;
      continue;
    }
    Renderer& r = *moving_[i];
    movedAt_[i] = frame_ + 1;
    if (r.screenSpace() || !Settle(r)) {
      ++i;  // looked at every frame; asked again after as many frames
      continue;
    }
    StopMoving(r);  // the last one takes slot i
  }
  MergeArrivals();
}

void RendererIndex::Take(Renderer& r) {
  r.index_ = this;
  if (r.screenSpace() || !Settle(r)) StartMoving(r);
}

bool RendererIndex::Settle(Renderer& r) {
  if (!r.gameObject() || r.IsDestroyed()) return false;  // gone; it leaves when it is freed
  Vec2 lo, hi;
  if (!r.SteadyBounds(lo, hi) || !Finite(lo) || !Finite(hi) || !(hi.x >= lo.x) || !(hi.y >= lo.y)) return false;
  const int band = BandOf(hi.x - lo.x);
  if (hi.x - lo.x > 2147483648.0f) return false;  // wider than the widest band
  r.place_ = Renderer::Place::Settled;
  r.settledMinX_ = lo.x;
  r.settledBand_ = static_cast<std::uint8_t>(band);
  arrivals_.push_back({lo.x, hi.x, lo.y, hi.y, &r});
  return true;
}

void RendererIndex::StartMoving(Renderer& r) {
  r.place_ = Renderer::Place::Moving;
  r.placeSlot_ = moving_.size();
  moving_.push_back(&r);
  movedAt_.push_back(frame_);
}

void RendererIndex::StopMoving(Renderer& r) {
  const std::size_t at = r.placeSlot_;
  moving_[at] = moving_.back();
  moving_[at]->placeSlot_ = at;
  moving_.pop_back();
  movedAt_[at] = movedAt_.back();
  movedAt_.pop_back();
}

void RendererIndex::Changed(Renderer& r) {
  if (r.place_ == Renderer::Place::Moving) {
    movedAt_[r.placeSlot_] = frame_;
  } else if (r.place_ == Renderer::Place::Settled) {
    Unsettle(r);
    StartMoving(r);
  }
}

void RendererIndex::Remove(Renderer& r) {
  if (r.place_ == Renderer::Place::Moving) StopMoving(r);
  if (r.place_ == Renderer::Place::Settled) Unsettle(r);
  r.index_ = nullptr;
  r.place_ = Renderer::Place::Orphan;
}

void RendererIndex::Unsettle(Renderer& r) {
  // Changes are delivered at the start of a refresh, before anything arrives: the entry is in
  // its band.
  const int b = r.settledBand_;
  std::vector<Entry>& band = bands_[b];
  const Entry key{r.settledMinX_, 0, 0, 0, nullptr};
  auto it = std::lower_bound(band.begin(), band.end(), key, ByLeftEdge<Entry, Entry>);
  while (it != band.end() && it->renderer != &r) ++it;
  assert(it != band.end());
  if (it == band.end()) return;
  it->renderer = nullptr;
  if (++holes_[b] > 32 && holes_[b] * 2 > band.size()) Rebuild(b);
}

void RendererIndex::Rebuild(int b) {
  std::erase_if(bands_[b], [](const Entry& e) { return !e.renderer; });
  holes_[b] = 0;
}

void RendererIndex::MergeArrivals() {
  if (arrivals_.empty()) return;
  std::sort(arrivals_.begin(), arrivals_.end(), [](const Entry& a, const Entry& b) {
    const int ba = a.renderer->settledBand_, bb = b.renderer->settledBand_;
    return ba != bb ? ba < bb : a.minX < b.minX;
  });
  for (std::size_t from = 0; from < arrivals_.size();) {
    const int b = arrivals_[from].renderer->settledBand_;
    std::size_t to = from;
    while (to < arrivals_.size() && arrivals_[to].renderer->settledBand_ == b) ++to;
    // One pass over the band: its entries and the arrivals in left-edge order, holes dropped.
    std::vector<Entry>& band = bands_[b];
    scratch_.clear();
    const std::size_t needed = band.size() - holes_[b] + (to - from);
    if (scratch_.capacity() < needed) scratch_.reserve(needed + needed / 2 + 64);
    std::size_t i = 0, j = from;
    while (i < band.size() || j < to) {
      if (i < band.size() && !band[i].renderer) {
        ++i;
      } else if (j == to || (i < band.size() && !(arrivals_[j].minX < band[i].minX))) {
        scratch_.push_back(band[i++]);
      } else {
        scratch_.push_back(arrivals_[j++]);
      }
    }
    band.swap(scratch_);
    holes_[b] = 0;
    from = to;
  }
  arrivals_.clear();
}

}  // namespace tether
