// The loot-filter editor: the client's filter files in userdata, the catalog of the client's item
// numbers learnt from them and from inventory dumps, and the search of the game data for items to
// add to a filter.
#include <filesystem>

#include "app/commands/game_folder.hpp"
#include "app/commands/path_arg.hpp"
#include "app/commands/wiki_item_search.hpp"
#include "app/commands/written_files.hpp"
#include "app/db/builds_db.hpp"
#include "app/db/known_items.hpp"
#include "app/db/snapshot.hpp"
#include "app/dispatch/command_groups.hpp"
#include "app/gamefiles/client_file_version.hpp"
#include "app/gamefiles/client_write.hpp"
#include "app/gamefiles/decoding.hpp"
#include "app/gamefiles/inventory_dump.hpp"
#include "app/gamefiles/inventory_item_ids.hpp"
#include "app/gamefiles/loot_filter_file.hpp"
#include "app/gamefiles/loot_filter_listing.hpp"
#include "engine/model/names.hpp"
#include "engine/support/format.hpp"

namespace vaz {

namespace {

constexpr std::string_view kNoUserdata =
    "VAZ userdata folder not found — set the game folder first";
constexpr std::string_view kNamesRequired = "duvazezoz and city are required for the file name";
constexpr std::string_view kChangedSinceRead =
    "{} changed since the Loot Filter tab read it; nothing was written";
constexpr std::string_view kNotRead =
    "{} already exists and the Loot Filter tab has not read it; nothing was written";

struct LfFileContent {
  std::string path;
  std::optional<std::string> duvazezoz;
  std::optional<std::string> city;
  std::vector<LfEntry> entries;
  std::string version;  // what a save sends back to replace only this version
};

void write_json(JsonWriter& w, const LfFileContent& content) {
  w.begin_object();
  field(w, "path", content.path);
  field(w, "duvazezoz", content.duvazezoz);
  field(w, "city", content.city);
  field(w, "entries", content.entries);
  field(w, "version", content.version);
  w.end_object();
}

struct LfWritten {
  std::string path;
  std::string version;  // of the text written, for the next save
  std::vector<std::string>
      set_aside;  // versions of the file the write set aside (see ClientFileWrite)
};

void write_json(JsonWriter& w, const LfWritten& written) {
  w.begin_object();
  field(w, "path", written.path);
  field(w, "version", written.version);
  field(w, "set_aside", written.set_aside);
  w.end_object();
}

Result<uint64_t> write_to_catalog(std::span<const CatalogRow> rows, std::string_view source,
                                  const GameData& game) {
  TRY(db, open_builds_db());
  std::optional<ItemNameIndex> own;
  const ItemNameIndex& names = item_name_index_of(game, own);
  return upsert_known_game_items(db, rows, source, game.items, names);
}

void match_to_game_data(std::vector<LfEntry>& entries, const GameData& game) {
  std::optional<ItemNameIndex> own;
  const ItemNameIndex& names = item_name_index_of(game, own);
  for (LfEntry& entry : entries)
    entry.pageid = first_pageid(names, normalize_name_key(entry.base_name));
}

std::vector<CatalogRow> catalog_rows_of(std::span<const LfEntry> entries) {
  std::vector<CatalogRow> rows;
  rows.reserve(entries.size());
  for (const LfEntry& e : entries) {
    rows.push_back(
        {e.base_name, e.item_id, e.icon_id == 0 ? std::nullopt : std::optional(e.icon_id)});
  }
  return rows;
}

std::vector<CatalogRow> catalog_rows_of(std::vector<DumpItemId>&& ids) {
  std::vector<CatalogRow> rows;
  rows.reserve(ids.size());
  for (DumpItemId& id : ids) rows.push_back({std::move(id.name), id.game_item_id, std::nullopt});
  return rows;
}

Reply lf_list_files_command(Args&) {
  TRY(folder, userdata_dir());
  return answer(list_lf_files(folder));
}

Reply lf_read_command(Args& args) {
  TRY(path, path_arg(args, "path"));
  TRY(game, snapshot());
  TRY(file, read_client_file(path));
  LfFileContent content{path, std::nullopt, std::nullopt, parse_lf_file(lossy_utf8(file.text)),
                        client_file_version(path, file.text)};
  match_to_game_data(content.entries, *game);
  // Reading a filter teaches the catalog its ids; a catalog that cannot take them costs the read
  // nothing.
  (void)write_to_catalog(catalog_rows_of(content.entries), kCatalogSourceLootFilter, *game);
  if (auto owner =
          parse_lf_file_name(lossy_utf8(std::filesystem::path(path).filename().string()))) {
    content.duvazezoz = std::move(owner->duvazezoz);
    content.city = std::move(owner->city);
  }
  return answer(content);
}

// Puts `text` in place of the filter at `target`, which the tab writes back whole, so that it
// replaces only the version the tab holds (`held`; none for a new filter): the file, held and read
// once no other program is writing it, must be that version, or there must be none. So a save the
// game made after the tab's read, also one it made while the write waited for it, stays.
Result<ClientFileWrite> write_over_tab_version(const std::filesystem::path& target,
                                               std::string_view text,
                                               const std::optional<std::string>& held) {
  std::error_code ignored;
  // Nothing there is nothing to lose; what is no file the write itself refuses, naming it.
  if (!std::filesystem::is_regular_file(target, ignored)) {
    return write_client_file(target, text, ReadVersion());
  }
  TRY(read, hold_client_file(target, false));
  switch (held_version(held, target, read.file.text)) {
    case HeldVersion::current:
      return write_client_file(target, text, read);
    case HeldVersion::outdated:
      return fail(vaz::format(kChangedSinceRead, target.string()));
    case HeldVersion::other:
      break;
  }
  return fail(vaz::format(kNotRead, target.string()));
}

// `version`, the version of the file the tab holds (null for a new filter), is checked when sent;
// a caller that sends none (the command line) replaces what the file holds when the write begins.
Reply lf_write_command(Args& args) {
  TRY(duvazezoz, args.text("duvazezoz"));
  TRY(city, args.text("city"));
  TRY(entries, args.get("entries", read_lf_entries));
  std::optional<std::optional<std::string>> held;
  if (args.has("version")) {
    TRY(version, args.get("version", [](const Json& v) {
      return read_nullable(v, [](const Json& text) { return read_text(text); });
    }));
    held = std::move(version);
  }
  TRY(folder, userdata_dir());
  if (!folder) return fail(std::string(kNoUserdata));
  const auto found = lf_file_for(*folder, duvazezoz, city);
  if (!found) return fail(std::string(kNamesRequired));
  const std::filesystem::path& target = *found;
  const std::string text = lf_file_text(entries);
  TRY(written,
      held ? write_over_tab_version(target, text, *held) : write_client_file(target, text));
  return answer(LfWritten{lossy_utf8(target.string()), client_file_version(target, text),
                          path_texts(written.set_aside)});
}

Reply lf_import_inventory_command(Args& args) {
  TRY(path, path_arg(args, "path"));
  TRY(game, snapshot());
  TRY(dump, read_inventory_dump(path));
  TRY(written,
      write_to_catalog(catalog_rows_of(dump_item_ids(dump)), kCatalogSourceInventory, *game));
  if (auto parent = std::filesystem::path(path).parent_path(); !parent.empty()) {
    remember_game_dir(parent.string());
  }
  return answer(written);
}

Result<uint64_t> search_limit(Args& args) {
  TRY(limit, args.optional_count("limit"));
  return limit.value_or(kDefaultSearchLimit);
}

Reply lf_catalog_search_command(Args& args) {
  TRY(query, args.text("query"));
  TRY(limit, search_limit(args));
  TRY(db, open_builds_db());
  return answer(search_known_game_items(db, query, limit));
}

Reply lf_catalog_count_command(Args&) {
  TRY(db, open_builds_db());
  return answer(count_known_game_items(db));
}

// The catalog only adds game ids: without builds.db every hit answers a null id.
Reply lf_wiki_search_command(Args& args) {
  TRY(query, args.text("query"));
  TRY(limit, search_limit(args));
  TRY(game, snapshot());
  std::vector<WikiSearchHit> hits = search_wiki_items(*game, query, limit);
  if (!hits.empty()) {
    if (auto catalog = open_builds_db()) add_known_game_ids(hits, *catalog);
  }
  return answer(hits);
}

constexpr Command kCommands[] = {
    {"lf_list_files", lf_list_files_command},
    {"lf_read", lf_read_command},
    {"lf_write", lf_write_command},
    {"lf_import_inventory", lf_import_inventory_command},
    {"lf_catalog_search", lf_catalog_search_command},
    {"lf_catalog_count", lf_catalog_count_command},
    {"lf_wiki_search", lf_wiki_search_command},
};

}  // namespace

std::span<const Command> loot_filter_commands() {
  return kCommands;
}

}  // namespace vaz
