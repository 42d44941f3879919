#pragma once
// Every row of every table of a store as text, to tell whether a failed command changed anything.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/db/sqlite.hpp"
#include "engine/support/format.hpp"

namespace vaz::testing {

// table → its rows in rowid order, each as its quoted values; the build row's updated_at is left
// out when `with_update_time` is false, so two saves of one build compare equal.
inline std::map<std::string, std::vector<std::string>> store_rows(const Connection& db,
                                                                  bool with_update_time = true) {
  std::map<std::string, std::vector<std::string>> out;
  auto tables = db.prepare("SELECT name FROM sqlite_master WHERE type='table' ORDER BY name");
  EXPECT_TRUE(tables) << tables.error();
  while (tables && tables->step().value_or(false)) {
    const std::string table = *read_text(*tables, 0);
    auto rows = db.prepare("SELECT * FROM \"" + table + "\" ORDER BY rowid");
    EXPECT_TRUE(rows) << rows.error();
    auto& list = out[table];
    while (rows && rows->step().value_or(false)) {
      std::string line;
      for (int c = 0; c < rows->column_count(); ++c) {
        const std::string_view column = sqlite3_column_name(rows->handle(), c);
        if (!with_update_time && table == "build" && column == "updated_at") continue;
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(rows->handle(), c));
        line += vaz::format("{}:{}={}|", column, sqlite3_column_type(rows->handle(), c),
                            text ? text : "");
      }
      list.push_back(std::move(line));
    }
  }
  return out;
}

}  // namespace vaz::testing
