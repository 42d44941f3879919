/*
 * Implements a small software rasterizer: shapes are signed distance functions, negative inside,
 * and paints map a point to a colour. Canvas::fill samples each pixel's shape on a 4 by 4 grid,
 * samples the paint once at the pixel centre and blends by coverage into a buffer of straight RGBA
 * doubles, which write_png turns into an 8-bit RGBA PNG. Shapes combine through min and max of
 * their distances.
 */
#include "tools/draw_icons/canvas.hpp"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

namespace vaz::art {

namespace {

// Sub-samples per side, so 16 per pixel.
constexpr int kGrid = 4;

double clamp01(double v) {
  return std::clamp(v, 0.0, 1.0);
}

uint8_t to_byte(double v) {
  // Rounds, so 0.5 becomes 128 rather than 127.
  return static_cast<uint8_t>(std::lround(clamp01(v) * 255.0));
}

}  // namespace

Color mix(Color a, Color b, double t) {
  t = clamp01(t);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

Color from_hsv(double hue, double saturation, double value, double alpha) {
  // Wraps any hue into [0, 1) before scaling to six sectors, so -0.25 becomes 0.75, then 4.5,
  // which is sector 4 with f = 0.5.
  hue = std::fmod(std::fmod(hue, 1.0) + 1.0, 1.0) * 6.0;
  const int sector = static_cast<int>(hue) % 6;
  const double f = hue - std::floor(hue);
  const double p = value * (1 - saturation), q = value * (1 - saturation * f),
               t = value * (1 - saturation * (1 - f));
  switch (sector) {
    case 0:
      return {value, t, p, alpha};
    case 1:
      return {q, value, p, alpha};
    case 2:
      return {p, value, t, alpha};
    case 3:
      return {p, q, value, alpha};
    case 4:
      return {t, p, value, alpha};
    default:
      return {value, p, q, alpha};
  }
}

Canvas::Canvas(int width, int height)
    : width_(width), height_(height), pixels_(size_t(width) * size_t(height), Color{0, 0, 0, 0}) {}

void Canvas::blend(int x, int y, Color c, double coverage) {
  Color& d = pixels_[size_t(y) * size_t(width_) + size_t(x)];
  const double a = clamp01(c.a * coverage);
  // Source-over compositing with unpremultiplied colours: with a = 0.5 over a transparent pixel,
  // out_a is 0.5 and the colour is the source's own, since d.a is 0.
  const double out_a = a + d.a * (1 - a);
  // Both alphas zero leaves the pixel as it was and avoids dividing by zero.
  if (out_a <= 0) return;
  d.r = (c.r * a + d.r * d.a * (1 - a)) / out_a;
  d.g = (c.g * a + d.g * d.a * (1 - a)) / out_a;
  d.b = (c.b * a + d.b * d.a * (1 - a)) / out_a;
  d.a = out_a;
}

void Canvas::fill(const Shape& shape, const Paint& paint) {
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      int inside = 0;
      for (int sy = 0; sy < kGrid; ++sy) {
        for (int sx = 0; sx < kGrid; ++sx) {
          // A sample counts only when the distance is negative, so points exactly on an edge stay
          // outside.
          if (shape(x + (sx + 0.5) / kGrid, y + (sy + 0.5) / kGrid) < 0) ++inside;
        }
      }
      // With 6 of 16 samples inside, coverage is 0.375, which scales the paint's alpha in blend.
      if (inside) blend(x, y, paint(x + 0.5, y + 0.5), double(inside) / (kGrid * kGrid));
    }
  }
}

void Canvas::fill(const Shape& shape, Color color) {
  fill(shape, solid(color));
}

bool Canvas::write_png(const std::filesystem::path& file, std::string& error) const {
  std::unique_ptr<FILE, int (*)(FILE*)> out(std::fopen(file.c_str(), "wb"), std::fclose);
  if (!out) {
    error = "cannot create " + file.string();
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // libpng reports errors by longjmp back to this setjmp, which then returns nonzero, so this one
  // cleanup path serves creation failures and later write failures alike.
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    error = "cannot write " + file.string();
    return false;
  }
  png_init_io(png, out.get());
  png_set_compression_level(png, 9);
  png_set_IHDR(png, info, png_uint_32(width_), png_uint_32(height_), 8, PNG_COLOR_TYPE_RGBA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<uint8_t> row(size_t(width_) * 4);
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      const Color& c = pixels_[size_t(y) * size_t(width_) + size_t(x)];
      uint8_t* p = &row[size_t(x) * 4];
      p[0] = to_byte(c.r), p[1] = to_byte(c.g), p[2] = to_byte(c.b), p[3] = to_byte(c.a);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

Shape circle(double cx, double cy, double r) {
  return [=](double x, double y) { return std::hypot(x - cx, y - cy) - r; };
}

Shape ring(double cx, double cy, double r, double thickness) {
  return
      [=](double x, double y) { return std::abs(std::hypot(x - cx, y - cy) - r) - thickness / 2; };
}

Shape rounded_rect(double x0, double y0, double x1, double y1, double radius) {
  return [=](double x, double y) {
    const double hx = (x1 - x0) / 2 - radius, hy = (y1 - y0) / 2 - radius;
    const double dx = std::abs(x - (x0 + x1) / 2) - hx, dy = std::abs(y - (y0 + y1) / 2) - hy;
    return std::hypot(std::max(dx, 0.0), std::max(dy, 0.0)) + std::min(std::max(dx, dy), 0.0) -
           radius;
  };
}

Shape polygon(std::vector<std::pair<double, double>> points) {
  // Even-odd inside test; the distance sign is all the canvas needs.
  return [pts = std::move(points)](double x, double y) {
    bool inside = false;
    // j trails i and starts at the last point, so the edge from the last point back to the first
    // is tested too.
    for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
      const auto [xi, yi] = pts[i];
      const auto [xj, yj] = pts[j];
      if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) inside = !inside;
    }
    return inside ? -1.0 : 1.0;
  };
}

Shape star(double cx, double cy, double outer, double inner, int points, double turn) {
  std::vector<std::pair<double, double>> pts;
  for (int i = 0; i < points * 2; ++i) {
    const double r = i % 2 ? inner : outer;
    // Outer and inner points alternate every pi/points radians starting at -pi/2, which is
    // straight up because y grows downward; turn rotates the whole star.
    const double angle = turn + M_PI * i / points - M_PI / 2;
    pts.emplace_back(cx + r * std::cos(angle), cy + r * std::sin(angle));
  }
  return polygon(std::move(pts));
}

Shape bar(double x0, double y0, double x1, double y1, double half_width) {
  return [=](double x, double y) {
    const double vx = x1 - x0, vy = y1 - y0;
    // Projects the point onto the segment and clamps the parameter, so the ends become rounded
    // caps.
    const double t = std::clamp(((x - x0) * vx + (y - y0) * vy) / (vx * vx + vy * vy), 0.0, 1.0);
    return std::hypot(x - (x0 + t * vx), y - (y0 + t * vy)) - half_width;
  };
}

Shape unite(Shape a, Shape b) {
  return [=](double x, double y) { return std::min(a(x, y), b(x, y)); };
}

Shape subtract(Shape a, Shape b) {
  // Negating b turns its inside outward, so max keeps what lies in a and outside b.
  return [=](double x, double y) { return std::max(a(x, y), -b(x, y)); };
}

Paint solid(Color c) {
  return [=](double, double) { return c; };
}

Paint linear(double x0, double y0, Color c0, double x1, double y1, Color c1) {
  return [=](double x, double y) {
    const double vx = x1 - x0, vy = y1 - y0;
    // The parameter is the projection onto the gradient line, 0 at the start point and 1 at the
    // end; mix clamps points beyond either end.
    return mix(c0, c1, ((x - x0) * vx + (y - y0) * vy) / (vx * vx + vy * vy));
  };
}

Paint radial(double cx, double cy, double r, Color inner, Color outer) {
  // Distance from the centre as a fraction of r, clamped by mix, so everything past r gets outer.
  return [=](double x, double y) { return mix(inner, outer, std::hypot(x - cx, y - cy) / r); };
}

}  // namespace vaz::art
