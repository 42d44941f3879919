#pragma once
// Finding and opening the game data, wiki.db, which the planner only ever reads.
#include <filesystem>
#include <string_view>

#include "app/db/sqlite.hpp"
#include "engine/support/expected.hpp"

namespace vaz {

// VAZ_WIKI_DB as given; else the per-user copy when it exists; else the first existing of
// ../db/vaz.db, ../../db/vaz.db, ../../../db/vaz.db; else ../db/vaz.db. Never fails.
std::filesystem::path locate_wiki_db();

// Read-only: never created, never written. A file that is no database opens all the same; its
// statements fail later.
Result<Connection> open_wiki_db(const std::filesystem::path& path);
// locate_wiki_db, then open_wiki_db.
Result<Connection> open_located_wiki_db();

// table_present, with any failure counted as absent.
bool table_exists(const Connection& db, std::string_view table);

}  // namespace vaz
