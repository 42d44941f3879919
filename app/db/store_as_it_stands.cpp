#include "app/db/store_as_it_stands.hpp"

#include <sys/stat.h>

#include <cerrno>
#include <string>

#include "engine/support/format.hpp"

namespace vaz {

namespace {

// Whether the read failed only because the log's side files cannot be made: with no log beside
// the store SQLite says the folder may not be written; with a log but no index, that the index it
// could not create is missing.
bool side_files_missing(const sqlite::Connection& db) {
  const int code = sqlite3_extended_errcode(db.handle());
  if (code == SQLITE_READONLY_DIRECTORY) return true;
  return (code & 0xff) == SQLITE_CANTOPEN && sqlite3_system_errno(db.handle()) == ENOENT;
}

// Whether a log beside the store may hold changes the store itself does not: any log that is not
// empty. A checkpoint empties the log when the last connection closes, and only then.
bool log_holds_changes(const std::string& log) {
  struct stat held {};
  return ::lstat(log.c_str(), &held) == 0 && held.st_size > 0;
}

// A file URI of `file`: every byte but the unreserved ones and the separators escaped, so that
// no name can add a parameter of its own.
std::string file_uri(std::string_view file) {
  std::string uri = "file:";
  for (const unsigned char c : file) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '/' || c == '-' || c == '.' || c == '_' || c == '~';
    uri += plain ? std::string(1, char(c)) : vaz::format("%{:02X}", unsigned(c));
  }
  return uri;
}

}  // namespace

Result<sqlite::Connection> readable_store(sqlite::Connection db,
                                          const std::filesystem::path& path) {
  // Reading the schema starts the first read, which opens the log and its index.
  if (db.exec("SELECT COUNT(*) FROM sqlite_master") || !side_files_missing(db)) return db;
  // SQLite's own name of the file: a URI's path, made absolute.
  const std::string file = sqlite3_db_filename(db.handle(), "main");
  const std::string log = sqlite3_filename_wal(sqlite3_db_filename(db.handle(), "main"));
  if (log_holds_changes(log)) {
    return fail(vaz::format(
        "{}: its latest changes are still in {}, which SQLite reads only through an index beside "
        "it ({}-shm) that this folder does not let it make",
        path.string(), std::filesystem::path(log).filename().string(),
        std::filesystem::path(file).filename().string()));
  }
  // Immutable: read without the log, its index or any lock, since nothing may be made here. A
  // program that writes the store meanwhile makes the side files, and the next opening reads
  // through them.
  return sqlite::Connection::open_named(
      file_uri(file) + "?immutable=1", SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX,
      path.string());
}

}  // namespace vaz
