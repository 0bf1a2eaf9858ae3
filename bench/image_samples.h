// Sample bitmaps for the image benchmarks: a screenshot-like and a photo-like picture.
#pragma once
#include <cstdint>

#include "image/bitmap.h"

namespace qb::bench {

// Windows with title bars, buttons, lines of text, icons and a large gradient; 24 bits per pixel.
image::Bitmap ScreenshotLike(std::int32_t width, std::int32_t height);

// Smooth shapes of several sizes with fine grain, as a camera gives; 24 bits per pixel.
image::Bitmap PhotoLike(std::int32_t width, std::int32_t height);

}  // namespace qb::bench
