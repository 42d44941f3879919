#pragma once
// Our own art: the five brand images, the program's icon and one icon per icon id, each a pure
// function of its name, size or id.
#include <array>
#include <string_view>

#include "tools/draw_icons/canvas.hpp"

namespace vaz::art {

struct BrandImage {
  std::string_view name;  // served as /brand/<name>.png
  int width, height;
};

inline constexpr std::array<BrandImage, 5> kBrandImages = {{
    {"logo-sm", 44, 44},  // shown at 22 by 22; twice that stays sharp on dense screens
    {"logo", 192, 192},   // shown at 96 by 96
    {"spellbook-emblem", 256, 256},
    {"emblem", 256, 256},
    {"banner", 960, 240},
}};

Canvas draw_brand(const BrandImage& image);

// The program's icon as the desktop shows it (menus, launchers, the window): the brand mark, in
// the sizes an icon theme keeps, from the smallest menu icon to a large launcher tile.
inline constexpr std::array<int, 10> kProgramIconSizes = {16, 22, 24,  32,  48,
                                                          64, 96, 128, 256, 512};

Canvas draw_program_icon(int size);

inline constexpr int kIconSize = 40;

Canvas draw_item_icon(std::string_view id);
Canvas draw_spell_icon(std::string_view id);

}  // namespace vaz::art
