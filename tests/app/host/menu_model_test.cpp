#include "app/host/menu_model.hpp"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <set>
#include <string>
#include <vector>

namespace vaz {
namespace {

// One line per entry: "title|id|label|accelerator", "title|-" for a separator and
// "title|*label|accelerator" for a predefined item.
std::vector<std::string> menu_lines() {
  std::vector<std::string> lines;
  for (const auto& submenu : app_menu()) {
    for (const auto& e : submenu.entries) {
      std::string line(submenu.title);
      switch (e.kind) {
        case MenuEntryKind::Separator:
          line += "|-";
          break;
        case MenuEntryKind::Predefined:
          line += "|*" + std::string(e.label) + "|" + std::string(e.accelerator);
          break;
        case MenuEntryKind::Item:
          line += "|" + std::string(e.id) + "|" + std::string(e.label) + "|" +
                  std::string(e.accelerator);
          break;
      }
      lines.push_back(line);
    }
  }
  return lines;
}

TEST(MenuModel, ListsEveryEntryInOrder) {
  const std::vector<std::string> expected = {
      "File|new_build|New Build|CmdOrCtrl+N",
      "File|open_build|Open Build\u2026|CmdOrCtrl+O",
      "File|save_build|Save Build|CmdOrCtrl+S",
      "File|-",
      "File|export_build|Export Build (share)\u2026|CmdOrCtrl+E",
      "File|import_build|Import Build\u2026|CmdOrCtrl+I",
      "File|-",
      "File|import_spellbook|Import Spell Sets\u2026|",
      "File|export_spellbook|Export Spell Sets to Desktop|",
      "File|-",
      "File|settings|Settings (formulas)\u2026|CmdOrCtrl+,",
      "File|open_data_folder|Open Data Folder|",
      "File|-",
      "File|*Exit|CmdOrCtrl+Q",
      "Edit|*Undo|CmdOrCtrl+Z",
      "Edit|*Redo|CmdOrCtrl+Shift+Z",
      "Edit|-",
      "Edit|*Cut|CmdOrCtrl+X",
      "Edit|*Copy|CmdOrCtrl+C",
      "Edit|*Paste|CmdOrCtrl+V",
      "Edit|*Select All|CmdOrCtrl+A",
      "Edit|-",
      "Edit|choose_for_me|Choose For Me (random build)|",
      "View|tab_overview|Overview|CmdOrCtrl+1",
      "View|tab_equipment|Equipment|CmdOrCtrl+2",
      "View|tab_buffs|Buffs|CmdOrCtrl+3",
      "View|tab_spells|Spell Info|CmdOrCtrl+4",
      "View|tab_spellbook|Spell Manager|CmdOrCtrl+5",
      "View|tab_stats|Stats|CmdOrCtrl+6",
      "View|tab_pet|Pet|CmdOrCtrl+7",
      "View|tab_farm|Farm|CmdOrCtrl+8",
      "View|tab_lootfilter|Loot Filter|CmdOrCtrl+9",
      "View|tab_macros|Macros|",
      "View|-",
      "View|reload|Reload|F5",
      "Help|verification|Data & Verification Notes|",
      "Help|wiki|VAZ Wiki (wiki.vaz.example)|",
      "Help|-",
      "Help|about|About VAZ Duvazezoz Dezadiz|",
  };
  EXPECT_EQ(menu_lines(), expected);
}

TEST(MenuModel, IdsAreUniqueAndEveryShortcutIsOneGtkKnows) {
  std::set<std::string_view> ids, shortcuts;
  for (const auto& submenu : app_menu()) {
    for (const auto& e : submenu.entries) {
      if (e.kind == MenuEntryKind::Item) EXPECT_TRUE(ids.insert(e.id).second) << e.id;
      if (e.accelerator.empty()) continue;
      EXPECT_TRUE(shortcuts.insert(e.accelerator).second) << "shared shortcut " << e.accelerator;
      const auto gtk = gtk_accelerator(e.accelerator);
      ASSERT_TRUE(gtk) << gtk.error();
      guint key = 0;
      GdkModifierType mods{};
      gtk_accelerator_parse(gtk->c_str(), &key, &mods);
      EXPECT_NE(key, 0u) << *gtk;
    }
  }
}

TEST(MenuModel, TranslatesShortcutsToGtkNotation) {
  struct Case {
    std::string_view accelerator, gtk;
  };
  constexpr Case cases[] = {
      {"CmdOrCtrl+N", "<Control>n"},
      {"CmdOrCtrl+,", "<Control>comma"},
      {"CmdOrCtrl+5", "<Control>5"},
      {"CmdOrCtrl+Shift+Z", "<Control><Shift>z"},
      {"F5", "F5"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(gtk_accelerator(c.accelerator).value_or("?"), c.gtk);
  for (std::string_view bad :
       {"Hyper+N", "CmdOrCtrl+Enter", "CmdOrCtrl+", "CmdOrCtrl+Shift", "F123"}) {
    EXPECT_FALSE(gtk_accelerator(bad)) << bad << " gave " << gtk_accelerator(bad).value_or("");
  }
}

}  // namespace
}  // namespace vaz
