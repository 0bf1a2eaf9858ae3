/*
 * Paints two synthetic 24-bit pictures, one like a desktop with windows and one like a photograph.
 * Both start from a black bitmap and write pixels through a canvas that refers to it, with
 * variation from a generator of fixed seed. The picture depends on the order of the random draws
 * as well as on its size: adding, removing or moving a draw changes what follows, and sizes and
 * times no longer compare with earlier ones.
 */
#include "image_samples.h"

#include <algorithm>
#include <cmath>

namespace qb::bench {
namespace {

// A small deterministic generator (xorshift), so every run measures the same pixels.
class Random {
 public:
  // The seed must not be zero: shifts and exclusive-ors of zero give zero, so the sequence would
  // stay there.
  explicit Random(std::uint32_t seed) : s_(seed) {}
  std::uint32_t Next() {
    s_ ^= s_ << 13;
    s_ ^= s_ >> 17;
    s_ ^= s_ << 5;
    return s_;
  }
  // Gives 0 to n - 1; n must be positive, as it is the divisor.
  int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint32_t>(n)); }

 private:
  std::uint32_t s_;
};

struct Canvas {
  image::Bitmap& b;
  void Fill(int x0, int y0, int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t bl) {
    for (int y = std::max(0, y0); y < std::min(b.height, y0 + h); ++y) {
      for (int x = std::max(0, x0); x < std::min(b.width, x0 + w); ++x) Set(x, y, r, g, bl);
    }
  }
  // Does no bounds check, unlike Fill, which clips. Rows are packed from the top without padding:
  // at width 1920, pixel (2, 1) starts at byte (1920 + 2) * 3 = 5766.
  void Set(int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t bl) {
    std::uint8_t* p =
        b.pixels.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(b.width) +
                           static_cast<std::size_t>(x)) *
                              3;
    p[0] = r;
    p[1] = g;
    p[2] = bl;
  }
};

image::Bitmap Blank(std::int32_t width, std::int32_t height) {
  image::Bitmap b;
  b.width = width;
  b.height = height;
  b.bitsPerPixel = 24;
  b.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3, 0);
  return b;
}

// Limits before the cast, because converting a double outside the target type's range is
// undefined.
std::uint8_t Clamp(double v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0, 255.0)); }

}  // namespace

// Paints back to front, so a later window covers earlier ones. Width and height must be at least
// 2, or a random range or divisor below becomes zero.
image::Bitmap ScreenshotLike(std::int32_t width, std::int32_t height) {
  image::Bitmap b = Blank(width, height);
  Canvas c{b};
  Random rnd(12345);
  c.Fill(0, 0, width, height, 236, 236, 240);  // desktop
  // A large gradient (a wallpaper corner).
  for (int y = height / 2; y < height; ++y) {
    for (int x = 0; x < width / 3; ++x) {
      c.Set(x, y, static_cast<std::uint8_t>(40 + x * 120 / (width / 3)),
            static_cast<std::uint8_t>(90 + (y - height / 2) * 100 / (height / 2)), 200);
    }
  }
  // Eight glyphs of 7 x 11 pixels make the "font" of the text lines.
  std::uint8_t glyphs[8][11][7];
  for (auto& g : glyphs) {
    for (auto& row : g) {
      for (auto& px : row) px = static_cast<std::uint8_t>(rnd.Below(3) == 0);
    }
  }
  for (int w = 0; w < 7; ++w) {
    const int wx = rnd.Below(width * 2 / 3), wy = rnd.Below(height * 2 / 3);
    // At 1920 x 1080 a window is 300 to 1259 pixels wide and starts at x 0 to 1279, so it may run
    // off the right edge, and likewise the bottom.
    const int ww = 300 + rnd.Below(width / 2), wh = 200 + rnd.Below(height / 2);
    c.Fill(wx - 1, wy - 1, ww + 2, wh + 2, 120, 120, 130);  // border
    c.Fill(wx, wy, ww, wh, 255, 255, 255);                  // client area
    for (int y = 0; y < 28; ++y) {                          // title bar with a vertical gradient
      c.Fill(wx, wy + y, ww, 1, static_cast<std::uint8_t>(30 + y * 2),
             static_cast<std::uint8_t>(80 + y * 3), static_cast<std::uint8_t>(170 + y * 2));
    }
    for (int k = 0; k < 4; ++k)
      c.Fill(wx + 10 + k * 90, wy + 36, 80, 24, 225, 225, 228);  // buttons
    for (int k = 0; k < 5; ++k)
      c.Fill(wx + 10 + k * 40, wy + 70, 32, 32, static_cast<std::uint8_t>(rnd.Below(256)),
             static_cast<std::uint8_t>(rnd.Below(256)), static_cast<std::uint8_t>(rnd.Below(256)));
    for (int line = wy + 112; line + 11 < wy + wh - 4; line += 16) {  // lines of text
      int x = wx + 10;
      const int end = wx + 10 + rnd.Below(std::max(1, ww - 20));
      while (x + 8 < end) {
        if (rnd.Below(6) == 0) {
          x += 8;  // a space
          continue;
        }
        const auto& g = glyphs[rnd.Below(8)];
        for (int gy = 0; gy < 11; ++gy) {
          for (int gx = 0; gx < 7; ++gx) {
            // Set does not clip, so the right and bottom edges are tested here; line and x are
            // never negative.
            if (g[gy][gx] != 0 && line + gy < height && x + gx < width)
              c.Set(x + gx, line + gy, 20, 20, 30);
          }
        }
        x += 8;
      }
    }
  }
  return b;
}

image::Bitmap PhotoLike(std::int32_t width, std::int32_t height) {
  image::Bitmap b = Blank(width, height);
  Canvas c{b};
  Random rnd(777);
  // Soft waves of several sizes per channel, and grain whose strength changes across the
  // picture (smooth sky to rough texture).
  struct Wave {
    double fx, fy, phase, amp;
  };
  Wave waves[3][5];
  for (auto& ch : waves) {
    for (int i = 0; i < 5; ++i) {
      // The scale doubles from 0.004 to 0.064 while the amplitude falls from 60 to 12. The
      // amplitudes sum to 137, more than the 128 they swing around, so Clamp is needed even
      // without grain.
      const double scale = 0.004 * (1 << i);
      ch[i] = {scale * (0.5 + rnd.Below(100) / 100.0), scale * (0.5 + rnd.Below(100) / 100.0),
               rnd.Below(628) / 100.0, 60.0 / (1 + i)};
    }
  }
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Between 2 and 14; the noise below lies within -2 to 2, so it shifts a channel by at most
      // 28.
      const double grain = 8 + 6 * std::sin(x * 0.003 + y * 0.005);
      std::uint8_t v[3];
      for (int ch = 0; ch < 3; ++ch) {
        double s = 128;
        for (const Wave& w : waves[ch]) s += w.amp * std::sin(x * w.fx + y * w.fy + w.phase);
        double noise = 0;  // roughly normal: a sum of four uniform values
        for (int k = 0; k < 4; ++k) noise += rnd.Below(1000) / 1000.0 - 0.5;
        v[ch] = Clamp(s + noise * grain);
      }
      c.Set(x, y, v[0], v[1], v[2]);
    }
  }
  return b;
}

}  // namespace qb::bench
