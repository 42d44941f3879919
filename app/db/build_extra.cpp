#include "app/db/build_extra.hpp"

#include <set>
#include <string>

#include "engine/support/format.hpp"

namespace vaz {

namespace {

Result<std::set<std::string, std::less<>>> build_extra_column_names(const Connection& db) {
  TRY(st, db.prepare("SELECT name FROM pragma_table_info('build_extra')"));
  std::set<std::string, std::less<>> names;
  TRY_VOID(for_each_row(st, [&](const Statement& row) -> Result<void> {
    TRY(name, read_text(row, 0));
    names.insert(std::move(name));
    return {};
  }));
  return names;
}

}  // namespace

Result<bool> build_extra_exists(const Connection& db) {
  return table_present(db, "build_extra");
}

Result<void> add_missing_build_extra_columns(const Connection& db) {
  // Asking first keeps a load from writing (and from waiting on another writer's lock) when the
  // table is already complete, which is the usual case.
  TRY(present, build_extra_column_names(db));
  for (const auto& column : BUILD_EXTRA_COLUMNS) {
    if (present.contains(column.name)) continue;
    auto added =
        db.exec(vaz::format("ALTER TABLE build_extra ADD COLUMN {} {}", column.name, column.type));
    if (!added && added.error().find("duplicate column name") == std::string::npos) return added;
  }
  return {};
}

}  // namespace vaz
