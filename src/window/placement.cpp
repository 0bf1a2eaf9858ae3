/*
 * Pure arithmetic on rectangles: the outer window is placed first, its client area is taken from
 * that, and the least size is capped by that client area.
 */
#include "window/placement.h"

#include <algorithm>

namespace qb::window {

Rect PlaceWindow(const Rect& available, int designWidth, int designHeight) {
  Rect r;
  r.width = std::max(0, std::min(designWidth, available.width));
  r.height = std::max(0, std::min(designHeight, available.height));
  // On an area of 1920 by 1040 at 0, 0 the design of 692 by 412 lands at x 614, y 314.
  r.x = available.x + (available.width - r.width) / 2;
  r.y = available.y + (available.height - r.height) / 2;
  return r;
}

Rect ClientArea(const Rect& outer, const FrameMargins& frame) {
  return Rect{outer.x + frame.left, outer.y + frame.top,
              std::max(0, outer.width - frame.left - frame.right),
              std::max(0, outer.height - frame.top - frame.bottom)};
}

Size MinimumWithin(const Size& controlsNeed, const Rect& client) {
  return Size{std::min(controlsNeed.width, client.width),
              std::min(controlsNeed.height, client.height)};
}

}  // namespace qb::window
