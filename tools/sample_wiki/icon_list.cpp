/*
 * Lists a wiki.db's item and spell icon ids as lines of the form item <id> and spell <id>, one
 * query per kind. Only ids made of ASCII digits are kept.
 */
#include "tools/sample_wiki/icon_list.hpp"

#include <sqlite3.h>

#include <algorithm>
#include <memory>
#include <string_view>

namespace vaz::sample_wiki {

namespace {

using Connection = std::unique_ptr<sqlite3, decltype(&sqlite3_close)>;
using Statement = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

bool all_digits(std::string_view text) {
  // At most 18 digits are allowed, so every kept id stays below 10^18 and fits in a long long when
  // read back.
  return !text.empty() && text.size() < 19 &&
         std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; });
}

Result<void> append_rows(sqlite3* db, const char* sql, std::string_view label, std::string& out) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK) return fail(sqlite3_errmsg(db));
  Statement stmt(raw, &sqlite3_finalize);
  int rc;
  while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
    // Null values are dropped, and so are ids with any non-digit, such as a sign or a letter.
    if (!text || !all_digits(text)) continue;
    out.append(label).append(" ").append(text).append("\n");
  }
  if (rc != SQLITE_DONE) return fail(sqlite3_errmsg(db));
  return {};
}

}  // namespace

Result<std::string> list_icons(const std::string& wiki_db) {
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(wiki_db.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
  Connection db(raw, &sqlite3_close);
  if (rc != SQLITE_OK)
    return fail("cannot open " + wiki_db + ": " + (raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc)));
  std::string out;
  TRY_VOID(append_rows(raw,
                       "SELECT DISTINCT CAST(icon_id AS TEXT) FROM items WHERE typeof(icon_id) = "
                       "'integer' AND icon_id >= 0 ORDER BY icon_id",
                       "item", out));
  // Sorting by length, then by text, gives numeric order for digit strings without leading zeros:
  // 9 comes before 10.
  TRY_VOID(append_rows(raw,
                       "SELECT DISTINCT icon FROM spell WHERE typeof(icon) = 'text' "
                       "ORDER BY length(icon), icon",
                       "spell", out));
  return out;
}

}  // namespace vaz::sample_wiki
