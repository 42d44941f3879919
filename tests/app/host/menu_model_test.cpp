/*
 * Checks the native menu that app_menu describes against what GTK and the page need. The four
 * titles are fixed and each predefined action appears exactly once. Item ids are unique and each
 * is named in the page's ui/src/lib/menu.ts. Shortcuts are distinct and turn, through
 * gtk_accelerator, into text that gtk_accelerator_parse understands. Each title and each entry
 * within a submenu has its own access key, and plain_label and gtk_accelerator are also tried on
 * fixed inputs.
 */
#include "app/host/menu_model.hpp"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace vaz {
namespace {

// Reads the whole file as raw bytes; a file that cannot be opened gives an empty string, which the
// handler test treats as a failure.
std::string file_text(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(MenuModel, FourMenusWithEveryPredefinedActionOnce) {
  std::vector<std::string_view> titles;
  std::map<PredefinedAction, int> actions;
  for (const auto& submenu : app_menu()) {
    titles.push_back(submenu.title);
    for (const auto& e : submenu.entries) {
      if (e.kind == MenuEntryKind::Predefined) ++actions[e.action];
    }
  }
  EXPECT_EQ(titles, (std::vector<std::string_view>{"_File", "_Edit", "_View", "_Help"}));
  for (const auto action : {PredefinedAction::Undo, PredefinedAction::Redo, PredefinedAction::Cut,
                            PredefinedAction::Copy, PredefinedAction::Paste,
                            PredefinedAction::SelectAll, PredefinedAction::Quit}) {
    // The action is printed as its number, since the enum has no text form.
    EXPECT_EQ(actions[action], 1) << static_cast<int>(action);
  }
  // Seven keys in the map means no predefined action outside the list above appears either.
  EXPECT_EQ(actions.size(), 7u);
}

// The native side only forwards ids; an id the page's menu handler does not name would do nothing.
TEST(MenuModel, EveryIdIsHandledByThePage) {
  const std::string handler =
      file_text(std::filesystem::path(VAZ_SOURCE_DIR) / "ui/src/lib/menu.ts");
  ASSERT_FALSE(handler.empty());
  for (const auto& submenu : app_menu()) {
    for (const auto& e : submenu.entries) {
      if (e.kind != MenuEntryKind::Item) continue;
      const std::string id(e.id);
      // An id counts as handled if the handler text has it either as a switch case label or as a
      // key indented by two spaces and mapped to a quoted string, so changing the layout of that
      // file can break this match.
      const bool handled = handler.find("case '" + id + "':") != std::string::npos ||
                           handler.find("  " + id + ": '") != std::string::npos;
      EXPECT_TRUE(handled) << id;
    }
  }
}

TEST(MenuModel, IdsAreUniqueAndEveryShortcutIsOneGtkKnows) {
  std::set<std::string_view> ids, shortcuts;
  for (const auto& submenu : app_menu()) {
    for (const auto& e : submenu.entries) {
      if (e.kind == MenuEntryKind::Item) {
        EXPECT_TRUE(ids.insert(e.id).second) << e.id;
      }
      if (e.accelerator.empty()) continue;
      EXPECT_TRUE(shortcuts.insert(e.accelerator).second) << "shared shortcut " << e.accelerator;
      // gtk_accelerator reports an error for a shortcut it cannot translate, and the error is
      // printed.
      const auto gtk = gtk_accelerator(e.accelerator);
      ASSERT_TRUE(gtk) << gtk.error();
      guint key = 0;
      GdkModifierType mods{};
      gtk_accelerator_parse(gtk->c_str(), &key, &mods);
      // gtk_accelerator_parse leaves the key at 0 when it cannot read the text, so a nonzero key
      // shows that GTK understood the translated shortcut.
      EXPECT_NE(key, 0u) << *gtk;
    }
  }
}

// Each title and each entry of a menu has an access key of its own, so a letter never leaves the
// choice between two; removing the mark gives the label back.
TEST(MenuModel, EveryTitleAndEntryHasItsOwnAccessKey) {
  // The label must hold exactly one '_' with a character after it. The key is lowercased so that
  // case does not make two keys distinct, and '\0' is returned when there is no mark.
  auto key_of = [](std::string_view label) {
    const auto mark = label.find('_');
    EXPECT_TRUE(mark != std::string_view::npos && mark + 1 < label.size()) << label;
    EXPECT_EQ(label.find('_', mark + 1), std::string_view::npos) << label;
    return mark + 1 < label.size() ? char(std::tolower(label[mark + 1])) : '\0';
  };
  // Titles share one set across the whole menu bar, while entries get a fresh set per submenu, so
  // the same letter may be reused in different submenus.
  std::set<char> titles;
  for (const auto& submenu : app_menu()) {
    EXPECT_TRUE(titles.insert(key_of(submenu.title)).second) << submenu.title;
    std::set<char> keys;
    for (const auto& e : submenu.entries) {
      if (e.kind == MenuEntryKind::Separator) continue;
      EXPECT_TRUE(keys.insert(key_of(e.label)).second) << e.label;
    }
  }
  struct Case {
    std::string_view marked, plain;
  };
  // A doubled underscore stands for a literal '_', and a trailing '_' with nothing after it is
  // kept as it is.
  constexpr Case cases[] = {{"Cu_t", "Cut"},
                            {"E_xit", "Exit"},
                            {"snake__case _Name", "snake_case Name"},
                            {"end_", "end_"}};
  for (const auto& c : cases) EXPECT_EQ(plain_label(c.marked), c.plain);
}

TEST(MenuModel, TranslatesShortcutsToGtkNotation) {
  struct Case {
    std::string_view accelerator, gtk;
  };
  // CmdOrCtrl becomes <Control>, with Shift after it. Letters are lowercased, punctuation gets its
  // key name (',' becomes comma), and digits and function keys pass through unchanged. An empty
  // shortcut gives an empty result rather than an error.
  constexpr Case cases[] = {
      {"CmdOrCtrl+N", "<Control>n"},
      {"CmdOrCtrl+,", "<Control>comma"},
      {"CmdOrCtrl+5", "<Control>5"},
      {"CmdOrCtrl+Shift+Z", "<Control><Shift>z"},
      {"F5", "F5"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(gtk_accelerator(c.accelerator).value_or("?"), c.gtk);
  // These are refused: an unknown modifier, a key with no GTK name, a modifier with no key after
  // it, a modifier alone, and a function key number that is out of range.
  for (std::string_view bad :
       {"Hyper+N", "CmdOrCtrl+Enter", "CmdOrCtrl+", "CmdOrCtrl+Shift", "F123"}) {
    EXPECT_FALSE(gtk_accelerator(bad)) << bad << " gave " << gtk_accelerator(bad).value_or("");
  }
}

}  // namespace
}  // namespace vaz
