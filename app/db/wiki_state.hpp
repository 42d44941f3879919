#pragma once
// What tells one state of wiki.db from another without reading its tables, so that what was read
// from it once can stand for reading it again while it is unchanged.
#include <filesystem>
#include <optional>
#include <string>

#include "app/db/sqlite.hpp"

namespace vaz {

// The file at `path` (its device, inode, size and modification time) with the change counter that
// SQLite keeps in the database header and moves on every committed write, read through `wiki`, an
// open connection to that file. Two equal states hold the same content. Empty when it cannot be
// told: the file cannot be looked at, or the database is in WAL mode, whose writes leave the
// counter as it is.
std::optional<std::string> wiki_state(const Connection& wiki, const std::filesystem::path& path);

}  // namespace vaz
