#include "platform/render/RendererIndex.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Services.h"
#include "platform/core/World.h"
#include "platform/render/Parallax.h"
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
// Samples of the camera by every drift of every index: a layer's stamp names one sample only.
std::uint64_t gLastStamp = 0;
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
  spaces_.reserve(kMaxDrifts + 1);
  spaces_.emplace_back();  // the world's own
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
  for (Space& space : spaces_) {
    for (auto& band : space.bands) {
      for (const Entry& e : band) {
        if (e.renderer) orphan(*e.renderer);
      }
    }
  }
}

std::size_t RendererIndex::settledCount() const {
  std::size_t n = 0;
  for (const Space& space : spaces_) {
    for (int b = 0; b < kBands; ++b) n += space.bands[b].size() - space.holes[b];
  }
  return n;
}

std::size_t RendererIndex::driftingCount() const {
  std::size_t n = 0;
  for (std::size_t s = 1; s < spaces_.size(); ++s) {
    for (int b = 0; b < kBands; ++b) n += spaces_[s].bands[b].size() - spaces_[s].holes[b];
  }
  return n;
}

// --- Parallax drifts ---------------------------------------------------------------------------

std::size_t RendererIndex::DriftOf(Vec2 factor) {
  for (std::size_t s = 1; s < spaces_.size(); ++s) {
    if (spaces_[s].factor == factor) return s;
  }
  // A new pair of shares: seldom, at a level's start. Shares that code animates through many
  // values find no room after a while, and those layers move through the journal.
  if (!std::isfinite(factor.x) || !std::isfinite(factor.y) || spaces_.size() > kMaxDrifts) return 0;
  spaces_.emplace_back().factor = factor;
  return spaces_.size() - 1;
}

bool RendererIndex::StepLayer(Parallax& layer, Vec2 camera) {
  const Vec2 factor = layer.shares();
  if (layer.drift_ == 0 || layer.drift_ >= spaces_.size() || layer.driftIndex_ != this ||
      !(spaces_[layer.drift_].factor == factor)) {
    layer.drift_ = DriftOf(factor);
    layer.driftIndex_ = this;
    layer.driftStamp_ = 0;  // it joins on this move, journaled
  }
  if (layer.drift_ == 0) return false;
  Space& drift = spaces_[layer.drift_];
  if (drift.stamp == 0 || drift.frame != world_.frame()) {
    // The first layer of the drift to move this frame says where the camera is.
    drift.previous = drift.stamp;
    drift.stamp = ++gLastStamp;
    drift.frame = world_.frame();
    drift.camera = camera;
    drift.offset = {camera.x * factor.x, camera.y * factor.y};
  } else if (!(camera == drift.camera)) {
    // The camera moved between two layers' moves: this one leaves the drift until it is back
    // in step.
    layer.driftStamp_ = 0;
    return false;
  }
  // In step when its last move was with the drift's last sample before this one.
  const bool inStep = layer.driftStamp_ != 0 && layer.driftStamp_ == drift.previous;
  layer.driftStamp_ = drift.stamp;
  return inStep;
}

int RendererIndex::SpaceOf(const Renderer& r) const {
  int space = 0, layers = 0;
  for (const GameObject* o = r.gameObject(); o; o = o->parent()) {
    for (const auto& c : o->components()) {
      const Parallax* layer = component_detail::As<Parallax>(c.get());
      if (!layer || layer->IsDestroyed() || !layer->IsActiveAndEnabled()) continue;
      if (++layers > 1) return -1;
      const bool inStep = layer->driftIndex_ == this && layer->drift_ > 0 && layer->drift_ < spaces_.size() &&
                          layer->driftStamp_ != 0 && layer->driftStamp_ == spaces_[layer->drift_].stamp;
      if (!inStep) return -1;
      space = static_cast<int>(layer->drift_);
    }
  }
  return space;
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
  const int space = SpaceOf(r);
  if (space < 0) return false;
  lo -= spaces_[space].offset;
  hi -= spaces_[space].offset;
  const int band = BandOf(hi.x - lo.x);
  if (hi.x - lo.x > 2147483648.0f) return false;  // wider than the widest band
  r.place_ = Renderer::Place::Settled;
  r.settledMinX_ = lo.x;
  r.settledBand_ = static_cast<std::uint8_t>(band);
  r.settledSpace_ = static_cast<std::uint16_t>(space);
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
  Space& space = spaces_[r.settledSpace_];
  std::vector<Entry>& band = space.bands[b];
  const Entry key{r.settledMinX_, 0, 0, 0, nullptr};
  auto it = std::lower_bound(band.begin(), band.end(), key, ByLeftEdge<Entry, Entry>);
  while (it != band.end() && it->renderer != &r) ++it;
  assert(it != band.end());
  if (it == band.end()) return;
  it->renderer = nullptr;
  if (++space.holes[b] > 32 && space.holes[b] * 2 > band.size()) Rebuild(space, b);
}

void RendererIndex::Rebuild(Space& space, int b) {
  std::erase_if(space.bands[b], [](const Entry& e) { return !e.renderer; });
  space.holes[b] = 0;
}

void RendererIndex::MergeArrivals() {
  if (arrivals_.empty()) return;
  // By space, then band, then left edge.
  auto key = [](const Entry& e) { return e.renderer->settledSpace_ * kBands + e.renderer->settledBand_; };
  std::sort(arrivals_.begin(), arrivals_.end(), [&](const Entry& a, const Entry& b) {
    const int ka = key(a), kb = key(b);
    return ka != kb ? ka < kb : a.minX < b.minX;
  });
  for (std::size_t from = 0; from < arrivals_.size();) {
    const int k = key(arrivals_[from]);
    std::size_t to = from;
    while (to < arrivals_.size() && key(arrivals_[to]) == k) ++to;
    // One pass over the band: its entries and the arrivals in left-edge order, holes dropped.
    Space& space = spaces_[arrivals_[from].renderer->settledSpace_];
    const int b = arrivals_[from].renderer->settledBand_;
    std::vector<Entry>& band = space.bands[b];
    scratch_.clear();
    const std::size_t needed = band.size() - space.holes[b] + (to - from);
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
    space.holes[b] = 0;
    from = to;
  }
  arrivals_.clear();
}

}  // namespace tether
