/*
 * Collects the item and spell icon ids to draw, either by querying a wiki.db opened read-only or
 * by parsing a text list. The ids go into sets, so repeats collapse and the ids come out sorted.
 * Each reader fails on the first error instead of returning a partial set.
 */
#include "tools/draw_icons/icon_ids.hpp"

#include <sqlite3.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>

namespace vaz::art {

namespace {

using Db = std::unique_ptr<sqlite3, int (*)(sqlite3*)>;
using Statement = std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)>;

template <class Row>
Result<void> each_row(sqlite3* db, const char* sql, Row row) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK) return fail(sqlite3_errmsg(db));
  // Owning the statement here finalizes it on every return below, the error return included.
  Statement st(raw, sqlite3_finalize);
  int rc;
  while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) row(st.get());
  if (rc != SQLITE_DONE) return fail(sqlite3_errmsg(db));
  return {};
}

}  // namespace

bool plain_icon_id(std::string_view id) {
  return !id.empty() && id.size() <= 64 && std::ranges::all_of(id, [](unsigned char c) {
    return std::isalnum(c) || c == '_' || c == '-';
  });
}

Result<IconIds> icon_ids_from_wiki(const std::filesystem::path& wiki_db) {
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(wiki_db.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
  // The handle is owned before rc is checked, since sqlite3_open_v2 can hand back a handle even
  // when it fails.
  Db db(raw, sqlite3_close);
  if (rc != SQLITE_OK) return fail("cannot open " + wiki_db.string() + ": " + sqlite3_errstr(rc));
  IconIds ids;
  // Only integer-typed icon_id values are taken, so text or null ids in that column are skipped.
  TRY_VOID(each_row(db.get(),
                    "SELECT DISTINCT icon_id FROM items WHERE typeof(icon_id) = 'integer'",
                    [&](sqlite3_stmt* st) { ids.items.insert(sqlite3_column_int64(st, 0)); }));
  // CAST turns numeric and text icons alike into text; the caller filters them with plain_icon_id
  // before drawing.
  TRY_VOID(each_row(db.get(),
                    "SELECT DISTINCT CAST(icon AS TEXT) FROM spell WHERE icon IS NOT NULL",
                    [&](sqlite3_stmt* st) {
                      const auto* text = sqlite3_column_text(st, 0);
                      if (text) ids.spells.insert(reinterpret_cast<const char*>(text));
                    }));
  return ids;
}

Result<IconIds> icon_ids_from_list(const std::filesystem::path& list) {
  std::ifstream in(list);
  if (!in) return fail("cannot read " + list.string());
  IconIds ids;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string kind, id;
    // A line with no word, or whose first word starts with #, is skipped; any words after the id
    // are ignored.
    if (!(words >> kind) || kind.starts_with('#')) continue;
    if (!(words >> id)) return fail("a line of " + list.string() + " has no id: " + line);
    if (kind == "item") {
      try {
        // stoll throws for a non-number or for one beyond long long, and both become a failure
        // that names the file.
        ids.items.insert(std::stoll(id));
      } catch (const std::exception&) {
        return fail("an item icon id of " + list.string() + " is no number: " + id);
      }
    } else if (kind == "spell") {
      ids.spells.insert(id);
    } else {
      return fail("a line of " + list.string() + " is neither item nor spell: " + line);
    }
  }
  return ids;
}

}  // namespace vaz::art
