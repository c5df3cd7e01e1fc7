// stb_rect_pack behind RectPacker: its skyline keeps packing across calls on one context.
#include "platform/render/RectPacker.h"

#include <algorithm>
#include <vector>

#define STB_RECT_PACK_IMPLEMENTATION
#define STBRP_STATIC
#include <stb/stb_rect_pack.h>

namespace tether {

// The context holds pointers into `nodes` and into itself, so neither may move nor `nodes` be
// resized after the constructor; keeping both behind impl_ fixes their addresses.
struct RectPacker::Impl {
  stbrp_context context{};
  std::vector<stbrp_node> nodes;
};

RectPacker::RectPacker(int width, int height)
    : impl_(std::make_unique<Impl>()), width_(std::max(1, width)), height_(std::max(1, height)) {
  impl_->nodes.resize(static_cast<std::size_t>(width_));
  // One node per pixel of width lets stb place rectangles at their exact widths instead of
  // rounding them up.
  stbrp_init_target(&impl_->context, width_, height_, impl_->nodes.data(), width_);
}

RectPacker::~RectPacker() = default;

bool RectPacker::Pack(int width, int height, int& x, int& y) {
  if (width <= 0 || height <= 0 || width > width_ || height > height_) return false;
  stbrp_rect r{};
  r.w = width;
  r.h = height;
  // On failure x and y keep their old values.
  if (!stbrp_pack_rects(&impl_->context, &r, 1) || !r.was_packed) return false;
  x = r.x;
  y = r.y;
  return true;
}

}  // namespace tether
