/*
 * Checks that menu_json, the menu text handed to the page, mirrors app_menu: the same number of
 * submenus and entries, in the same order, with titles and labels passed through plain_label.
 * Separators become a bare kind object, items carry their id, predefined entries carry none, and
 * an entry without a shortcut has a JSON null accelerator.
 */
#include "app/host/menu_json.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/host/menu_model.hpp"

namespace vaz {
namespace {

TEST(MenuJson, CarriesEverySubmenuAndEntryOfTheModelInOrder) {
  const auto menu = nlohmann::json::parse(menu_json());
  const auto model = app_menu();
  ASSERT_EQ(menu.size(), model.size());
  for (size_t s = 0; s < model.size(); ++s) {
    SCOPED_TRACE(std::string(model[s].title));
    EXPECT_EQ(menu[s]["title"], plain_label(model[s].title));
    const auto& entries = menu[s]["entries"];
    ASSERT_EQ(entries.size(), model[s].entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
      const MenuEntry& e = model[s].entries[i];
      const auto& j = entries[i];
      switch (e.kind) {
        case MenuEntryKind::Separator:
          EXPECT_EQ(j, nlohmann::json({{"kind", "separator"}}));
          break;
        case MenuEntryKind::Item:
          EXPECT_EQ(j["kind"], "item");
          EXPECT_EQ(j["id"], e.id);
          break;
        case MenuEntryKind::Predefined:
          EXPECT_EQ(j["kind"], "predefined");
          EXPECT_FALSE(j.contains("id"));
          break;
      }
      // Separators have no label or accelerator, so the checks below apply only to items and
      // predefined entries.
      if (e.kind == MenuEntryKind::Separator) continue;
      EXPECT_EQ(j["label"], plain_label(e.label));
      if (e.accelerator.empty()) {
        EXPECT_TRUE(j["accelerator"].is_null()) << e.label;
      } else {
        EXPECT_EQ(j["accelerator"], e.accelerator);
      }
    }
  }
}

}  // namespace
}  // namespace vaz
