#include "app/host/menu_model.hpp"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace vaz {
namespace {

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
  EXPECT_EQ(titles, (std::vector<std::string_view>{"File", "Edit", "View", "Help"}));
  for (const auto action : {PredefinedAction::Undo, PredefinedAction::Redo, PredefinedAction::Cut,
                            PredefinedAction::Copy, PredefinedAction::Paste,
                            PredefinedAction::SelectAll, PredefinedAction::Quit}) {
    EXPECT_EQ(actions[action], 1) << static_cast<int>(action);
  }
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
