#pragma once
// Places rectangles one by one inside a fixed area without overlap (skyline bottom-left, from
// stb_rect_pack, so the implementation lives with the other media libraries in platform/sdl/).
// Space is never given back: a packer fills until it is full.
#include <memory>

namespace tether {

class RectPacker {
 public:
  RectPacker(int width, int height);
  ~RectPacker();
  RectPacker(const RectPacker&) = delete;
  RectPacker& operator=(const RectPacker&) = delete;

  /// The top-left corner of a free `width` × `height` area; false when none is left.
  bool Pack(int width, int height, int& x, int& y);
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  int width_, height_;
};

}  // namespace tether
