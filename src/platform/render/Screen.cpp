/*
 * Fits the drawn view into the window. SetWindow and SetAspectLimits both go through FitView,
 * which shortens one side to meet the aspect limits and centres the view between bars; SetSize
 * fills the window regardless of them.
 */
#include "platform/render/Screen.h"

#include <algorithm>
#include <cmath>

namespace tether {

void Screen::SetSize(Vec2 pixels) {
  if (pixels.x <= 0 || pixels.y <= 0) return;
  size_ = pixels;
  window_ = pixels;
  offset_ = {0, 0};
}

void Screen::FitView(Vec2 window, float minAspect, float maxAspect, Vec2& size, Vec2& offset) {
  const float aspect = window.x / window.y;
  size = window;
  // Whole pixels, so that the view's edges are sharp and the bars even.
  if (minAspect > 0 && aspect < minAspect) size.y = std::floor(window.x / minAspect);
  // With a maximum of 2, a 2400 by 1000 window gives a 2000 wide view at offset 200. A maximum
  // below the minimum is ignored.
  if (maxAspect >= minAspect && maxAspect > 0 && aspect > maxAspect) size.x = std::floor(window.y * maxAspect);
  size = {std::max(size.x, 1.0f), std::max(size.y, 1.0f)};
  offset = {std::floor((window.x - size.x) * 0.5f), std::floor((window.y - size.y) * 0.5f)};
}

void Screen::SetWindow(Vec2 pixels) {
  if (pixels.x <= 0 || pixels.y <= 0) return;
  window_ = pixels;
  FitView(pixels, minAspect_, maxAspect_, size_, offset_);
}

void Screen::SetAspectLimits(float minAspect, float maxAspect) {
  minAspect_ = minAspect;
  maxAspect_ = maxAspect;
  SetWindow(window_);
}

Insets Screen::safeInsets() {
  // Bars already cover part of an inset: 250 left with a 200 bar leaves 50.
  const Vec2 far = window_ - offset_ - size_;  // bar widths right and bottom
  return {std::max(0.0f, insets_.left - offset_.x), std::max(0.0f, insets_.top - offset_.y),
          std::max(0.0f, insets_.right - far.x), std::max(0.0f, insets_.bottom - far.y)};
}

}  // namespace tether
