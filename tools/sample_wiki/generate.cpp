/*
 * Builds a wiki.db for a chosen profile in a temporary file. Only after the whole fill succeeds is
 * that file renamed over the target; on any failure the temporary is deleted.
 */
#include "tools/sample_wiki/generate.hpp"

#include <unistd.h>

#include <string>
#include <system_error>

#include "tools/sample_wiki/profiles.hpp"
#include "tools/sample_wiki/schema.hpp"

namespace vaz::sample_wiki {

namespace {

Result<void> fill(Database& db, Profile profile, int large_items) {
  // The file is private until the rename, so it needs no journal and no syncing on the way.
  TRY_VOID(
      db.exec("PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; PRAGMA page_size = 4096;"));
  TRY_VOID(db.exec("BEGIN"));
  TRY_VOID(create_tables(db));
  if (profile == Profile::Sample) {
    write_sample_world(db);
  } else {
    write_large_world(db, large_items);
  }
  // The world writers return nothing, so db.status() is checked after them and before COMMIT; if
  // it reports an error, the transaction is never committed.
  TRY_VOID(db.status());
  // Indexes are built once all rows are in, inside the same transaction.
  TRY_VOID(create_indexes(db));
  TRY_VOID(db.exec("COMMIT"));
  // close is returned so that an error while closing also fails the run.
  return db.close();
}

Result<void> write_file(Profile profile, const std::filesystem::path& temp, int large_items) {
  TRY(db, Database::create(temp.string()));
  return fill(db, profile, large_items);
}

}  // namespace

Result<Profile> parse_profile(std::string_view name) {
  if (name == "sample") return Profile::Sample;
  if (name == "large") return Profile::Large;
  return fail("unknown profile: " + std::string(name) + " (expected sample or large)");
}

Result<void> generate(Profile profile, const std::filesystem::path& out, int large_items) {
  std::error_code ec;
  if (out.has_parent_path()) std::filesystem::create_directories(out.parent_path(), ec);
  if (ec) return fail("cannot create " + out.parent_path().string() + ": " + ec.message());
  std::filesystem::path temp = out;
  // Naming the temporary after the process id, as in wiki.db.tmp4242, keeps two concurrent runs on
  // one target from sharing a file; any leftover of that name is removed first.
  temp += ".tmp" + std::to_string(::getpid());
  std::filesystem::remove(temp, ec);
  auto written = write_file(profile, temp, large_items);
  if (written) {
    std::filesystem::rename(temp, out, ec);
    if (!ec) return {};
    written = fail("cannot move " + temp.string() + " to " + out.string() + ": " + ec.message());
  }
  std::filesystem::remove(temp, ec);
  return written;
}

}  // namespace vaz::sample_wiki
