// Build step: draws the brand images and the icons into a folder that the asset table embeds, or
// the program's icon into an icon theme folder that the installation copies.
//
//   draw_icons --out <folder> (--wiki <wiki.db> | --list <ids.txt>)
//   draw_icons --icon-theme <folder> --icon-name <name>
//
// The icon theme gets <folder>/hicolor/<size>x<size>/apps/<name>.png for every size.
//
// Every icon id the game data names is drawn: the page asks for each item's and spell's icon.
#include <filesystem>
#include <iostream>
#include <string>

#include "tools/draw_icons/drawings.hpp"
#include "tools/draw_icons/icon_ids.hpp"

namespace fs = std::filesystem;
using namespace vaz::art;

namespace {

bool save(const Canvas& canvas, const fs::path& file) {
  std::string error;
  if (canvas.write_png(file, error)) return true;
  std::cerr << "draw_icons: " << error << "\n";
  return false;
}

bool draw_all(const IconIds& ids, const fs::path& out) {
  // Start from an empty folder so an id that left the game data leaves no stale icon behind.
  fs::remove_all(out);
  fs::create_directories(out / "brand");
  fs::create_directories(out / "icons");
  for (const auto& image : kBrandImages) {
    if (!save(draw_brand(image), out / "brand" / (std::string(image.name) + ".png"))) return false;
  }
  for (const long long id : ids.items) {
    const std::string text = std::to_string(id);
    if (!save(draw_item_icon(text), out / "icons" / ("item_" + text + ".png"))) return false;
  }
  for (const auto& id : ids.spells) {
    if (!plain_icon_id(id)) continue;
    if (!save(draw_spell_icon(id), out / "icons" / ("spellicon_" + id + ".png"))) return false;
  }
  return true;
}

bool draw_icon_theme(const fs::path& out, const std::string& name) {
  fs::remove_all(out);
  for (const int size : kProgramIconSizes) {
    const std::string square = std::to_string(size) + "x" + std::to_string(size);
    const fs::path folder = out / "hicolor" / square / "apps";
    fs::create_directories(folder);
    if (!save(draw_program_icon(size), folder / (name + ".png"))) return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  fs::path out, wiki, list, icon_theme;
  std::string icon_name;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string_view flag = argv[i];
    if (flag == "--out")
      out = argv[i + 1];
    else if (flag == "--wiki")
      wiki = argv[i + 1];
    else if (flag == "--list")
      list = argv[i + 1];
    else if (flag == "--icon-theme")
      icon_theme = argv[i + 1];
    else if (flag == "--icon-name")
      icon_name = argv[i + 1];
  }
  if (!icon_theme.empty() && !icon_name.empty() && out.empty()) {
    return draw_icon_theme(icon_theme, icon_name) ? 0 : 1;
  }
  if (out.empty() || wiki.empty() == list.empty()) {
    std::cerr << "usage: draw_icons --out <folder> (--wiki <wiki.db> | --list <ids.txt>)\n"
                 "       draw_icons --icon-theme <folder> --icon-name <name>\n";
    return 2;
  }
  auto ids = wiki.empty() ? icon_ids_from_list(list) : icon_ids_from_wiki(wiki);
  if (!ids) {
    std::cerr << "draw_icons: " << ids.error() << "\n";
    return 1;
  }
  return draw_all(*ids, out) ? 0 : 1;
}
