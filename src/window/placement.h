// Where the window opens: centred in the screen's available area (without task bars and docks),
// at its design size, made smaller where that area is smaller, at any scaling.
#pragma once

namespace qb::window {

// In the toolkit's device-independent pixels.
struct Rect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const Rect&) const = default;
};

// What the system adds around the client area (title bar, borders).
struct FrameMargins {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

// The window's outer size as designed.
inline constexpr int kDesignWidth = 692;
inline constexpr int kDesignHeight = 412;

// The outer rectangle of the window: the design size, each side cut to the available area, and
// centred in it.
Rect PlaceWindow(const Rect& available, int designWidth = kDesignWidth,
                 int designHeight = kDesignHeight);

// The client area inside an outer rectangle.
Rect ClientArea(const Rect& outer, const FrameMargins& frame);

struct Size {
  int width = 0;
  int height = 0;
  bool operator==(const Size&) const = default;
};

// The smallest client size the window allows: what its controls need, but never more than the
// client area it was placed with, so that even a screen too small for them holds the window.
Size MinimumWithin(const Size& controlsNeed, const Rect& client);

}  // namespace qb::window
