// Sample bitmaps for the image benchmarks: a screenshot-like and a photo-like picture.
#pragma once
#include <cstdint>

#include "platform/bitmap.h"

namespace qb::bench {

// Windows with title bars, buttons, lines of text, icons and a large gradient; 24 bits per pixel.
TBitmap ScreenshotLike(std::int32_t width, std::int32_t height);

// Smooth shapes of several sizes with fine grain, as a camera gives; 24 bits per pixel.
TBitmap PhotoLike(std::int32_t width, std::int32_t height);

}  // namespace qb::bench
