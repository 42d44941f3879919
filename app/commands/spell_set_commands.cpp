// Moving the build's spell sets to and from the game client: a desktop fragment, the listing of
// the characters' settings files, importing from one and writing into one.
#include <filesystem>

#include "app/commands/desktop_export.hpp"
#include "app/commands/game_folder.hpp"
#include "app/commands/path_arg.hpp"
#include "app/commands/written_files.hpp"
#include "app/db/snapshot.hpp"
#include "app/dispatch/command_groups.hpp"
#include "app/gamefiles/client_ini_name.hpp"
#include "app/gamefiles/client_write.hpp"
#include "app/gamefiles/decoding.hpp"
#include "app/gamefiles/loadout_listing.hpp"
#include "app/gamefiles/spell_sets.hpp"
#include "engine/support/format.hpp"

namespace vaz {

namespace {

constexpr std::string_view kStemFallback = "build";
constexpr std::string_view kSuffix = "_spellbook.ini";

struct SpellSetWriteResult {
  std::string path;
  std::optional<std::string> backup;
  uint64_t sets_written = 0;
  uint64_t slots_unresolved = 0;
  // Gems whose spell the client lists under several numbers, none of them the one the file held
  // at that gem: the highest was written, and the first of them are named.
  uint64_t gems_chosen = 0;
  std::vector<NamedGem> chosen_gems;
  std::vector<std::string>
      set_aside;  // versions of the file the write set aside (see ClientFileWrite)
};

void write_json(JsonWriter& w, const SpellSetWriteResult& result) {
  w.begin_object();
  field(w, "path", result.path);
  field(w, "backup", result.backup);
  field(w, "sets_written", result.sets_written);
  field(w, "slots_unresolved", result.slots_unresolved);
  field(w, "gems_chosen", result.gems_chosen);
  field(w, "chosen_gems", result.chosen_gems);
  field(w, "set_aside", result.set_aside);
  w.end_object();
}

struct SpellSetImport {
  std::vector<SpellLoadout> loadouts;
  // Why the gems that name a spell were left empty when the spell list could not be had; none
  // when it was read, or when no gem names a spell.
  std::optional<std::string> no_spell_list;
  // Every gem that names a client spell and was left empty, and the first of them one by one
  // (the set, the gem, the client number and why), so the page says so before they are written
  // back as empty gems.
  uint64_t gems_left_empty = 0;
  // Every line of a set read that Write to game leaves out (a gem past the 14th, a field the
  // planner does not read, ...), named among the gems as the file holds it.
  uint64_t lines_left_out = 0;
  std::vector<NamedGem> empty_gems;
};

void write_json(JsonWriter& w, const SpellSetImport& result) {
  w.begin_object();
  field(w, "loadouts", result.loadouts);
  field(w, "no_spell_list", result.no_spell_list);
  field(w, "gems_left_empty", result.gems_left_empty);
  field(w, "lines_left_out", result.lines_left_out);
  field(w, "empty_gems", result.empty_gems);
  w.end_object();
}

// The name of the file a set is read from or written into, by which a write knows the sets read
// there.
std::string file_name_of(const std::string& path) {
  return std::filesystem::path(path).filename().string();
}

GameSpellNames spell_names_of(const GameData& data) {
  return {data.spell_names, data.spell_own_names};
}

Result<SpellSetLines> lines_for(const std::vector<SpellLoadout>& sets, const GameData& data,
                                const SpellSetPlaces& places) {
  TRY(game, find_game_dir());
  return spell_set_lines(sets, map_spells_to_game_ids(load_spells_us(game), spell_names_of(data)),
                         places);
}

Reply export_spellbook_command(Args& args) {
  TRY(build_name, args.text("buildName"));
  TRY(sets, args.get("loadouts", read_spell_loadouts));
  TRY(data, snapshot());
  TRY(block, lines_for(sets, *data, spell_set_places(sets)));
  std::string text = std::string(kSpellSetHeader) + "\n";
  for (const auto& line : block.lines) text += line + "\n";
  return export_to_desktop({build_name, kStemFallback, kSuffix}, text);
}

Reply import_spellbook_command(Args& args) {
  TRY(path, path_arg(args, "path"));
  TRY(data, snapshot());
  TRY(text, read_strict_text(path));
  TRY(game, find_game_dir());
  const auto spells = read_spells_us(game);
  const SpellList none;
  auto read = read_spell_set_section(
      text, ImportMap(spells ? *spells : none, spell_names_of(*data)), file_name_of(path));
  SpellSetImport result{std::move(read.sets), std::nullopt, read.gems_left_empty,
                        read.lines_left_out, std::move(read.empty_gems)};
  if (!spells && read.gems_left_empty > 0) {
    result.no_spell_list =
        vaz::format("{} gem(s) were left empty because no spell list was found: {}",
                    read.gems_left_empty, spells.error());
  }
  return answer(result);
}

Reply list_loadout_files_command(Args&) {
  TRY(game, find_game_dir());
  return answer(list_loadout_files(game));
}

Reply export_spellbook_to_game_command(Args& args) {
  TRY(path, path_arg(args, "path"));
  TRY(sets, args.get("loadouts", read_spell_loadouts));
  TRY_VOID(require_client_ini_name(path));
  TRY(data, snapshot());
  TRY(read, hold_client_file(path));
  // Each set goes back under the number it was read from, and a gem keeps the client number it
  // was read with, else the one the file holds there, while that number still names its spell.
  const auto places = spell_set_places(sets, read.file.text, file_name_of(path));
  TRY(block, lines_for(sets, *data, places));
  TRY(written,
      write_client_file(
          path, rewrite_spell_set_section(read.file.text, block.lines, sets_replaced(places)),
          read));
  return answer(SpellSetWriteResult{path, path_text(written.backup), sets.size(), block.unresolved,
                                    block.gems_chosen, std::move(block.chosen_gems),
                                    path_texts(written.set_aside)});
}

constexpr Command kCommands[] = {
    {"export_spellbook", export_spellbook_command},
    {"import_spellbook", import_spellbook_command},
    {"list_loadout_files", list_loadout_files_command},
    {"export_spellbook_to_game", export_spellbook_to_game_command},
};

}  // namespace

std::span<const Command> spell_set_commands() {
  return kCommands;
}

}  // namespace vaz
