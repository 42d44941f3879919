#include "app/commands/item_lookups.hpp"

#include "app/db/readable_rows.hpp"

namespace vaz {

namespace {

constexpr std::string_view kClassesSql =
    "SELECT class FROM item_classes WHERE pageid=?1 ORDER BY rowid";
constexpr std::string_view kDropsSql =
    "SELECT d.mob_name, m.zone FROM drops d LEFT JOIN mobs m ON m.name = d.mob_name WHERE "
    "replace(d.item_name, char(96), char(39)) = replace(?1, char(96), char(39)) ORDER BY m.zone, "
    "d.mob_name";

}  // namespace

Result<DropSource> read_drop_source_row(const Statement& st) {
  DropSource source;
  TRY_VOID(read_fields(st, 0, source.mob, source.zone));
  return source;
}

void write_drop_sources(JsonWriter& w, const std::vector<DropSource>& sources) {
  w.begin_array();
  for (const DropSource& source : sources) {
    w.begin_array();
    w.text(source.mob);
    write_json(w, source.zone);
    w.end_array();
  }
  w.end_array();
}

Result<ItemLookups> ItemLookups::prepare(const Connection& wiki) {
  TRY(classes, wiki.prepare(kClassesSql));
  TRY(drops, wiki.prepare(kDropsSql));
  return ItemLookups(std::move(classes), std::move(drops));
}

Result<std::vector<std::string>> ItemLookups::classes(int64_t pageid) {
  TRY_VOID(classes_.bind(1, pageid));
  return readable_rows<std::string>(
      classes_, [](const Statement& st) { return read_column<std::string>(st, 0); });
}

Result<std::vector<DropSource>> ItemLookups::sources(std::string_view item_name) {
  TRY_VOID(drops_.bind(1, item_name));
  return readable_rows<DropSource>(drops_, read_drop_source_row);
}

}  // namespace vaz
