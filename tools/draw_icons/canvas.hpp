#pragma once
// A small RGBA canvas that fills shapes given as signed distance functions, anti-aliased by
// sampling each pixel on a 4 by 4 grid. Everything is deterministic: the same calls give the same
// bytes on every machine.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace vaz::art {

struct Color {
  double r = 0, g = 0, b = 0, a = 1;
};

Color mix(Color a, Color b, double t);
Color from_hsv(double hue, double saturation, double value, double alpha = 1);

// Negative inside the shape; coordinates are in pixels of the canvas.
using Shape = std::function<double(double x, double y)>;
// The colour of a shape at a point (a gradient, or one colour).
using Paint = std::function<Color(double x, double y)>;

class Canvas {
 public:
  Canvas(int width, int height);
  int width() const { return width_; }
  int height() const { return height_; }

  void fill(const Shape& shape, const Paint& paint);
  void fill(const Shape& shape, Color color);

  // Writes an 8-bit RGBA PNG; the error text names the file.
  bool write_png(const std::filesystem::path& file, std::string& error) const;

 private:
  void blend(int x, int y, Color c, double coverage);

  int width_, height_;
  std::vector<Color> pixels_;
};

// Shapes.
Shape circle(double cx, double cy, double r);
Shape ring(double cx, double cy, double r, double thickness);
Shape rounded_rect(double x0, double y0, double x1, double y1, double radius);
Shape polygon(std::vector<std::pair<double, double>> points);
Shape star(double cx, double cy, double outer, double inner, int points, double turn);
Shape bar(double x0, double y0, double x1, double y1, double half_width);
Shape unite(Shape a, Shape b);
Shape subtract(Shape a, Shape b);

// Paints.
Paint solid(Color c);
Paint linear(double x0, double y0, Color c0, double x1, double y1, Color c1);
Paint radial(double cx, double cy, double r, Color inner, Color outer);

}  // namespace vaz::art
