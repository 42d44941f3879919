/*
 * Draws the brand art as filled shapes on a Canvas: draw_mark builds the round seal inside any
 * square, and draw_banner paints a gradient background with fading lines and places the mark at
 * its left. draw_brand picks between them by image name, and draw_program_icon draws the mark
 * filling a square canvas.
 */
#include <cmath>

#include "tools/draw_icons/drawings.hpp"

namespace vaz::art {

namespace {

constexpr Color kNight{0.07, 0.08, 0.14, 1};
constexpr Color kDeep{0.16, 0.12, 0.32, 1};
constexpr Color kGold{0.95, 0.78, 0.36, 1};
constexpr Color kPaleGold{1.0, 0.93, 0.68, 1};
constexpr Color kArcane{0.45, 0.66, 1.0, 1};

// The mark: a round seal with a rune ring, a bold V of two bars and a star above it, drawn into
// the square of side `s` at (ox, oy).
void draw_mark(Canvas& c, double ox, double oy, double s, bool faint) {
  const double cx = ox + s / 2, cy = oy + s / 2, r = s * 0.46;
  // The faint variant scales every alpha to 0.28, skips the filled disc and paints the V in a flat
  // colour instead of a gradient.
  const double alpha = faint ? 0.28 : 1.0;
  auto a = [&](Color col) { return Color{col.r, col.g, col.b, col.a * alpha}; };
  if (!faint) c.fill(circle(cx, cy, r), radial(cx, cy - r * 0.3, r * 1.4, kDeep, kNight));
  c.fill(ring(cx, cy, r * 0.93, s * 0.035), a(kGold));
  c.fill(ring(cx, cy, r * 0.78, s * 0.012), a(kArcane));
  // Twelve dots at 30 degree steps; i = 0, 3, 6 and 9 are pale gold.
  for (int i = 0; i < 12; ++i) {
    const double t = 2 * M_PI * i / 12;
    c.fill(circle(cx + std::cos(t) * r * 0.855, cy + std::sin(t) * r * 0.855, s * 0.018),
           a(i % 3 == 0 ? kPaleGold : kArcane));
  }
  // Both bars end at (cx, bottom), the larger y, so the V points down.
  const double top = cy - r * 0.38, bottom = cy + r * 0.5, spread = r * 0.42;
  const Shape v = unite(bar(cx - spread, top, cx, bottom, s * 0.055),
                        bar(cx + spread, top, cx, bottom, s * 0.055));
  c.fill(v, faint ? solid(a(kPaleGold)) : linear(cx, top, kPaleGold, cx, bottom, kGold));
  c.fill(star(cx, cy - r * 0.6, s * 0.07, s * 0.028, 4, 0), a(kPaleGold));
}

void draw_banner(Canvas& c) {
  const double w = c.width(), h = c.height();
  c.fill(rounded_rect(0, 0, w, h, h * 0.08), linear(0, 0, kDeep, w, h, kNight));
  for (int i = 0; i < 5; ++i) {
    // Lines start at y = 0.3h and step by 0.1h, each shorter and fainter than the last: the fifth
    // has alpha 0.18.
    const double y = h * (0.3 + 0.1 * i);
    c.fill(bar(h * 1.1, y, w - h * 0.3 - i * h * 0.4, y, h * 0.012),
           Color{kArcane.r, kArcane.g, kArcane.b, 0.5 - 0.08 * i});
  }
  draw_mark(c, h * 0.1, h * 0.1, h * 0.8, false);
}

}  // namespace

Canvas draw_brand(const BrandImage& image) {
  Canvas c(image.width, image.height);
  if (image.name == "banner") {
    draw_banner(c);
  } else {
    // The mark takes the shorter side and is centred along the longer one.
    const double s = std::min(image.width, image.height);
    draw_mark(c, (image.width - s) / 2, (image.height - s) / 2, s,
              image.name == "spellbook-emblem");
  }
  return c;
}

Canvas draw_program_icon(int size) {
  Canvas c(size, size);
  draw_mark(c, 0, 0, size, false);
  return c;
}

}  // namespace vaz::art
