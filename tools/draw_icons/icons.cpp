/*
 * Draws the 40 by 40 item and spell icons, each fixed by a salted hash of its id, so the same id
 * always gives the same picture. Colours come from separate 16-bit slices of the hash. Items get a
 * framed tile and one of six motifs. Spells get a dark tile with a radial glow, a ring, a star of
 * 3 to 8 points and a dot between each pair of points.
 */
#include <cmath>
#include <cstdint>

#include "tools/draw_icons/drawings.hpp"

namespace vaz::art {

namespace {

constexpr double S = kIconSize;

// FNV-1a and a final avalanche, so ids that differ in one digit still look unrelated.
uint64_t hash_of(std::string_view text, uint64_t salt) {
  // The salt changes the starting state, so an item and a spell with the same id text still hash
  // apart.
  uint64_t h = 1469598103934665603ull ^ salt;
  for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdull;
  h ^= h >> 33;
  h *= 0xc4ceb9fe1a85ec53ull;
  return h ^ (h >> 33);
}

double unit(uint64_t h, int shift) {
  // Maps the 16 bits starting at shift onto 0 to 1: 0xffff gives 1.0 and 0x8000 gives about 0.5.
  return double((h >> shift) & 0xffff) / 65535.0;
}

void frame(Canvas& c, Color base) {
  c.fill(rounded_rect(0, 0, S, S, 5), Color{0.05, 0.05, 0.07, 1});
  // The inner tile is inset 2 pixels so the dark outer rect shows as a border. Its gradient runs
  // from the base a quarter toward white at the top left to the base 55% toward black at the
  // bottom right.
  c.fill(rounded_rect(2, 2, S - 2, S - 2, 4), linear(0, 0, mix(base, Color{1, 1, 1, 1}, 0.25), S, S,
                                                     mix(base, Color{0, 0, 0, 1}, 0.55)));
}

void item_motif(Canvas& c, uint64_t h, Color metal, Color accent) {
  const double m = S / 2;
  // h arrives shifted right by 3 bits, so the motif is not chosen from the hash's lowest bits.
  switch (h % 6) {
    case 0:  // gem
      c.fill(polygon({{m, 8}, {S - 9, m - 2}, {m, S - 7}, {9, m - 2}}),
             linear(m, 8, mix(accent, Color{1, 1, 1, 1}, 0.5), m, S - 7, accent));
      c.fill(polygon({{m, 8}, {S - 9, m - 2}, {m, m - 2}}), Color{1, 1, 1, 0.25});
      break;
    case 1:  // shield
      c.fill(polygon({{9, 9}, {S - 9, 9}, {S - 9, m}, {m, S - 6}, {9, m}}),
             linear(0, 9, metal, 0, S - 6, mix(metal, Color{0, 0, 0, 1}, 0.4)));
      c.fill(bar(m, 12, m, S - 12, 2.2), accent);
      break;
    case 2:  // blade
      c.fill(bar(11, S - 11, S - 9, 9, 2.6),
             linear(11, S - 11, metal, S - 9, 9, Color{1, 1, 1, 1}));
      c.fill(bar(9, S - 17, 17, S - 9, 1.8), accent);
      c.fill(circle(9, S - 9, 2.6), accent);
      break;
    case 3:  // ring
      c.fill(ring(m, m + 3, 9, 3.4),
             linear(0, 10, metal, 0, S, mix(metal, Color{0, 0, 0, 1}, 0.5)));
      c.fill(circle(m, m - 7, 4), accent);
      break;
    case 4:  // orb
      c.fill(circle(m, m, 11),
             radial(m - 4, m - 4, 16, mix(accent, Color{1, 1, 1, 1}, 0.6), accent));
      c.fill(ring(m, m, 11, 1.4), metal);
      break;
    default:  // flask
      c.fill(unite(circle(m, m + 5, 9), rounded_rect(m - 3.5, 7, m + 3.5, m, 1.5)),
             linear(0, 8, Color{0.85, 0.9, 0.95, 0.9}, 0, S, Color{0.6, 0.65, 0.7, 0.9}));
      c.fill(circle(m, m + 6, 7), accent);
      break;
  }
}

}  // namespace

Canvas draw_item_icon(std::string_view id) {
  const uint64_t h = hash_of(id, 0x17e);
  Canvas c(kIconSize, kIconSize);
  frame(c, from_hsv(unit(h, 8), 0.35, 0.45));
  // Metal keeps a narrow hue band of 0.08 to 0.14 and a saturation of 0.25 to 0.55, while the
  // frame and accent hues can take any value from 0 to 1.
  const Color metal = from_hsv(0.08 + 0.06 * unit(h, 24), 0.25 + 0.3 * unit(h, 40), 0.85);
  const Color accent = from_hsv(unit(h, 32), 0.7, 0.95);
  item_motif(c, h >> 3, metal, accent);
  return c;
}

Canvas draw_spell_icon(std::string_view id) {
  const uint64_t h = hash_of(id, 0x5be11);
  Canvas c(kIconSize, kIconSize);
  const Color glow = from_hsv(unit(h, 8), 0.75, 1.0);
  c.fill(rounded_rect(0, 0, S, S, 4), Color{0.04, 0.04, 0.08, 1});
  c.fill(
      rounded_rect(2, 2, S - 2, S - 2, 3),
      radial(S / 2, S / 2, S * 0.7, mix(glow, Color{0, 0, 0, 1}, 0.25), Color{0.05, 0.04, 0.1, 1}));
  // points is 3 to 8, and turn rotates the whole figure by up to half a turn.
  const int points = 3 + int(h % 6);
  const double turn = unit(h, 20) * M_PI;
  c.fill(ring(S / 2, S / 2, 13, 1.3), Color{glow.r, glow.g, glow.b, 0.8});
  c.fill(star(S / 2, S / 2, 11, 4 + 3 * unit(h, 36), points, turn),
         radial(S / 2, S / 2, 11, Color{1, 1, 1, 1}, glow));
  for (int i = 0; i < points; ++i) {
    // Dots sit 15 pixels from the centre, outside the ring of radius 13, half a step past turn:
    // with 4 points and turn 0 they fall at 45, 135, 225 and 315 degrees.
    const double t = turn + 2 * M_PI * (i + 0.5) / points;
    c.fill(circle(S / 2 + 15 * std::cos(t), S / 2 + 15 * std::sin(t), 1.5), Color{1, 1, 1, 0.85});
  }
  return c;
}

}  // namespace vaz::art
