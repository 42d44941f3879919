// The effect lists look the spell of each effect name up per name instead of joining every
// effect row against the spell table; on the sample world both forms give the same rows in the
// same order.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/commands/exaltations.hpp"
#include "app/commands/focus_effects.hpp"
#include "app/commands/item_lookups.hpp"
#include "app/db/wiki_db.hpp"
#include "engine/support/format.hpp"

namespace vaz {
namespace {

// Sample world database in the build tree's resources folder; both tests compare two ways of
// reading it, so they need it to hold enough effect, class and drop rows to clear the size guards
// below.
const std::filesystem::path kSampleWiki =
    std::filesystem::path(VAZ_BINARY_DIR) / "resources" / "wiki.db";

// Each row of a statement as one line of its columns' texts.
std::vector<std::string> rows_of(const Connection& db, std::string_view sql) {
  // A failed prepare is recorded but does not stop the test: the loop is skipped and the empty
  // result then fails the comparison with the looked-up rows.
  auto st = db.prepare(sql);
  EXPECT_TRUE(st) << st.error();
  std::vector<std::string> out;
  // Each step that reports a row adds one line; the loop ends when step reports no more rows.
  while (st && *st->step()) {
    std::string line;
    for (int c = 0; c < st->column_count(); ++c) {
      // SQLite gives a null pointer for an SQL NULL, which is written as "NULL", and gives numbers
      // as their text. Every cell ends with '|', the last one too, so three columns 7, 'Cloak',
      // NULL become "7|Cloak|NULL|".
      const auto* text = sqlite3_column_text(st->handle(), c);
      line += text ? reinterpret_cast<const char*>(text) : "NULL";
      line += '|';
    }
    out.push_back(std::move(line));
  }
  return out;
}

// Writes an absent value as "NULL", the same way rows_of writes an SQL NULL, so looked-up rows and
// joined rows compare as equal strings.
std::string cell(const std::optional<std::string>& v) {
  return v ? *v : "NULL";
}
std::string cell(const std::optional<int64_t>& v) {
  return v ? std::to_string(*v) : "NULL";
}

TEST(EffectStatements, PerNameLookupsMatchTheJoinedStatement) {
  auto db = open_wiki_db(kSampleWiki);
  ASSERT_TRUE(db) << db.error();

  // With the LEFT JOIN, an effect that matches no spell still gives one row with NULL spell
  // columns, and an effect name that matches several spells, by page title or else by name, gives
  // one row per spell. Names containing "regen" in any letter case are left out.
  const auto joined_exaltations = rows_of(
      *db,
      "SELECT ie.activation_type, ie.effect_name, sp.description, ie.required_level, i.pageid, "
      "i.name, i.era, sp.id FROM item_effect ie JOIN items i ON i.pageid = ie.pageid LEFT JOIN "
      "spell sp ON COALESCE(sp.page_title, sp.name) = ie.effect_name WHERE ie.activation_type IN "
      "('FOCUS','CLICK','WORN','PROC') AND lower(ie.effect_name) NOT LIKE '%regen%' ORDER BY "
      "ie.activation_type, ie.effect_name, i.name");
  auto exaltations = collect_exaltation_effects(*db);
  ASSERT_TRUE(exaltations) << exaltations.error();
  std::vector<std::string> looked_up;
  for (const ExaltationEffect& entry : exaltations->entries) {
    const EffectItem& e = *entry.effect;
    // The same eight columns in the SELECT's order. entry.spell is dereferenced for every entry,
    // so a row with no matching spell matches the joined NULL columns only if that spell's id and
    // description are empty.
    looked_up.push_back(e.kind + "|" + e.effect_name + "|" + cell(entry.spell->description) + "|" +
                        cell(e.required_level) + "|" + std::to_string(e.item_pageid) + "|" +
                        e.item_name + "|" + cell(e.era) + "|" + cell(entry.spell->id) + "|");
  }
  // Keeps the equality from passing when both lists are empty, for example when the statement
  // failed.
  EXPECT_GT(looked_up.size(), 10u);
  EXPECT_EQ(looked_up, joined_exaltations);

  // The focus form keeps only FOCUS rows, with no regen filter, in effect-name then item-name
  // order.
  const auto joined_focus = rows_of(
      *db,
      "SELECT ie.effect_name, sp.description, i.pageid, i.name, i.era FROM item_effect ie JOIN "
      "items i ON i.pageid = ie.pageid LEFT JOIN spell sp ON COALESCE(sp.page_title, sp.name) = "
      "ie.effect_name WHERE ie.activation_type = 'FOCUS' ORDER BY ie.effect_name, i.name");
  auto focus = load_focus_effects(*db);
  ASSERT_TRUE(focus) << focus.error();
  looked_up.clear();
  for (const auto& f : *focus)
    looked_up.push_back(f.effect_name + "|" + cell(f.description) + "|" +
                        std::to_string(f.item_pageid) + "|" + f.item_name + "|" + cell(f.era) +
                        "|");
  EXPECT_GT(looked_up.size(), 5u);
  EXPECT_EQ(looked_up, joined_focus);
}

// Writes a per-item source list with the same writer the preloaded form uses, so the two compare
// as JSON text.
std::string sources_json(const std::vector<DropSource>& sources) {
  JsonWriter w;
  write_drop_sources(w, sources);
  return w.take();
}

// The effect lists read every item's classes and drops in one pass; each item, named as the
// items table or as the drop table writes it, gets what the per-item statements give it.
TEST(EffectStatements, PreloadedItemListsMatchThePerItemStatements) {
  auto db = open_wiki_db(kSampleWiki);
  ASSERT_TRUE(db) << db.error();
  auto per_item = ItemLookups::prepare(*db);
  ASSERT_TRUE(per_item) << per_item.error();
  auto preloaded = PreloadedItemLookups::load(*db);
  ASSERT_TRUE(preloaded) << preloaded.error();

  size_t with_classes = 0, with_sources = 0;
  // Each item by its pageid, then each drop's item name with pageid -1, which no item has, and a
  // name in neither table. UNION ALL keeps duplicates, so a name is checked once for each time it
  // appears.
  for (const auto& row : rows_of(*db,
                                 "SELECT pageid, name FROM items UNION ALL SELECT -1, item_name "
                                 "FROM drops UNION ALL SELECT -1, 'no such item'")) {
    // A row reads "pageid|name|". For "12|Cloak|", bar is 2, the pageid is 12, and the name is 9 -
    // 2 - 2 = 5 characters from index 3, "Cloak", leaving out both bars.
    const auto bar = row.find('|');
    const int64_t pageid = std::stoll(row.substr(0, bar));
    const std::string name = row.substr(bar + 1, row.size() - bar - 2);
    auto classes = per_item->classes(pageid);
    auto sources = per_item->sources(name);
    ASSERT_TRUE(classes && sources) << name;
    EXPECT_EQ(preloaded->classes_json(pageid), to_json(*classes)) << pageid;
    EXPECT_EQ(preloaded->sources_json(name), sources_json(*sources)) << name;
    // Counts the non-empty answers, so the checks above are not only between empty lists.
    with_classes += !classes->empty();
    with_sources += !sources->empty();
  }
  EXPECT_GT(with_classes, 10u);
  EXPECT_GT(with_sources, 10u);
}

}  // namespace
}  // namespace vaz
