// The game reference queries: spell lists and pages, exaltation and focus effects, skills. Each
// opens wiki.db read-only for the one call, so it always reads the file's present content.
#include "app/commands/exaltations.hpp"
#include "app/commands/focus_effects.hpp"
#include "app/commands/skills.hpp"
#include "app/commands/spell_lists.hpp"
#include "app/commands/spell_pages.hpp"
#include "app/db/wiki_db.hpp"
#include "app/dispatch/command_groups.hpp"

namespace vaz {

namespace {

// Classes and level are read before wiki.db is opened, so a bad argument fails without touching
// the database; the rows go out as a JSON array through write_class_spells.
Reply query_spells_command(Args& args) {
  TRY(classes, args.texts("classes"));
  TRY(level, args.u32("level"));
  TRY(wiki, open_located_wiki_db());
  TRY(rows, load_class_spells(wiki, classes, level));
  return write_class_spells(rows);
}

// An empty id list answers an empty JSON object at once, without opening the database.
Reply spell_icons_command(Args& args) {
  TRY(ids, args.integers("ids"));
  if (ids.empty()) return std::string("{}");
  TRY(wiki, open_located_wiki_db());
  return answer(load_spell_icons(wiki, ids));
}

Reply spell_lines_command(Args&) {
  TRY(wiki, open_located_wiki_db());
  return answer(load_spell_lines(wiki));
}

// The id is read first, so a missing or unreadable id fails before any database work.
Reply spell_info_command(Args& args) {
  TRY(id, args.integer("id"));
  TRY(wiki, open_located_wiki_db());
  return answer(load_spell_info(wiki, id));
}

Reply exaltation_effects_command(Args&) {
  TRY(wiki, open_located_wiki_db());
  TRY(list, load_exaltation_effects(wiki));
  return to_json(list);
}

Reply query_skills_command(Args& args) {
  TRY(classes, args.texts("classes"));
  TRY(wiki, open_located_wiki_db());
  return answer(load_skills(wiki, classes));
}

Reply focus_effects_command(Args&) {
  TRY(wiki, open_located_wiki_db());
  return answer(load_focus_effects(wiki));
}

// An empty id list answers an empty JSON array at once; wiki.db is opened only when there is
// something to look up.
Reply focus_client_command(Args& args) {
  TRY(ids, args.integers("ids"));
  if (ids.empty()) return std::string("[]");
  TRY(wiki, open_located_wiki_db());
  return answer(load_focus_client(wiki, ids));
}

// The same early empty answer as focus_client_command, given before wiki.db is opened.
Reply focus_details_command(Args& args) {
  TRY(ids, args.integers("ids"));
  if (ids.empty()) return std::string("[]");
  TRY(wiki, open_located_wiki_db());
  return answer(load_focus_details(wiki, ids));
}

// Each command name maps to its handler; reference_commands hands out this table as it stands.
constexpr Command kCommands[] = {
    {"query_spells", query_spells_command},
    {"spell_icons", spell_icons_command},
    {"spell_lines", spell_lines_command},
    {"spell_info", spell_info_command},
    {"exaltation_effects", exaltation_effects_command},
    {"query_skills", query_skills_command},
    {"focus_effects", focus_effects_command},
    {"focus_client", focus_client_command},
    {"focus_details", focus_details_command},
};

}  // namespace

std::span<const Command> reference_commands() {
  return kCommands;
}

}  // namespace vaz
