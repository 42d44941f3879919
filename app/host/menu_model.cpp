/*
 * Holds the menu bar as constexpr tables of entries, built by three small helpers, and translates
 * its marked labels and shortcut strings for the two hosts. app_menu hands out a span over static
 * arrays, so its titles, labels and ids stay valid for the whole program. plain_label strips
 * access-key marks for the page's own menu, and gtk_accelerator rewrites each "Modifier+Key"
 * shortcut into GTK notation, failing on any modifier or key it does not know.
 */
#include "app/host/menu_model.hpp"

#include <array>

#include "engine/support/format.hpp"
#include "engine/support/text.hpp"

namespace vaz {

namespace {

// Program items report their id to the page; an empty accelerator means no shortcut.
constexpr MenuEntry item(std::string_view id, std::string_view label,
                         std::string_view accelerator = {}) {
  return {MenuEntryKind::Item, id, label, accelerator, PredefinedAction::None};
}
constexpr MenuEntry separator() {
  return {MenuEntryKind::Separator, {}, {}, {}, PredefinedAction::None};
}
// Predefined entries carry no id; the action selects the native behaviour.
constexpr MenuEntry predefined(PredefinedAction action, std::string_view label,
                               std::string_view accelerator) {
  return {MenuEntryKind::Predefined, {}, label, accelerator, action};
}

constexpr std::array kFile = {
    item("new_build", "_New Build", "CmdOrCtrl+N"),
    item("open_build", "_Open Build\u2026", "CmdOrCtrl+O"),
    item("save_build", "_Save Build", "CmdOrCtrl+S"),
    separator(),
    item("export_build", "_Export Build (share)\u2026", "CmdOrCtrl+E"),
    item("import_build", "_Import Build\u2026", "CmdOrCtrl+I"),
    separator(),
    item("import_spellbook", "Import S_pell Sets\u2026"),
    item("export_spellbook", "Export Spell Sets to _Desktop"),
    separator(),
    item("settings", "Se_ttings (formulas)\u2026", "CmdOrCtrl+,"),
    item("open_data_folder", "Open Data _Folder"),
    separator(),
    predefined(PredefinedAction::Quit, "E_xit", "CmdOrCtrl+Q"),
};

// The predefined edit items carry the labels and shortcuts GTK applications use.
constexpr std::array kEdit = {
    predefined(PredefinedAction::Undo, "_Undo", "CmdOrCtrl+Z"),
    predefined(PredefinedAction::Redo, "_Redo", "CmdOrCtrl+Shift+Z"),
    separator(),
    predefined(PredefinedAction::Cut, "Cu_t", "CmdOrCtrl+X"),
    predefined(PredefinedAction::Copy, "_Copy", "CmdOrCtrl+C"),
    predefined(PredefinedAction::Paste, "_Paste", "CmdOrCtrl+V"),
    predefined(PredefinedAction::SelectAll, "Select _All", "CmdOrCtrl+A"),
    separator(),
    item("choose_for_me", "Choose _For Me (random build)"),
};

constexpr std::array kView = {
    item("tab_overview", "_Overview", "CmdOrCtrl+1"),
    item("tab_equipment", "_Equipment", "CmdOrCtrl+2"),
    item("tab_buffs", "_Buffs", "CmdOrCtrl+3"),
    item("tab_spells", "Spell _Info", "CmdOrCtrl+4"),
    item("tab_spellbook", "Spell _Manager", "CmdOrCtrl+5"),
    item("tab_stats", "_Stats", "CmdOrCtrl+6"),
    item("tab_pet", "_Pet", "CmdOrCtrl+7"),
    item("tab_farm", "_Farm", "CmdOrCtrl+8"),
    item("tab_lootfilter", "_Loot Filter", "CmdOrCtrl+9"),
    item("tab_macros", "M_acros"),
    separator(),
    item(kReloadItem, "_Reload", "F5"),
};

// The wiki's domain is the same setting the page's data-source flash shows.
constexpr std::array kHelp = {
    item("verification", "_Data & Verification Notes"),
    item("wiki", "VAZ _Wiki (wiki.vaz.example)"),
    separator(),
    item("about", "_About " VAZ_PRODUCT_TITLE),
};

constexpr std::array<Submenu, 4> kMenu = {{
    {"_File", kFile},
    {"_Edit", kEdit},
    {"_View", kView},
    {"_Help", kHelp},
}};

// Key names GTK spells out instead of taking the character.
constexpr std::array<std::pair<char, std::string_view>, 4> kKeyNames = {{
    {',', "comma"},
    {'.', "period"},
    {'-', "minus"},
    {'=', "equal"},
}};

// CmdOrCtrl and Ctrl both become <Control>; names are matched case-sensitively and whole.
constexpr std::array<std::pair<std::string_view, std::string_view>, 4> kModifiers = {{
    {"CmdOrCtrl", "<Control>"},
    {"Ctrl", "<Control>"},
    {"Shift", "<Shift>"},
    {"Alt", "<Alt>"},
}};

Result<std::string> gtk_key(std::string_view key, std::string_view whole) {
  // A single letter or digit is lower-cased ("N" gives "n"); punctuation is taken only if
  // kKeyNames spells it out, so a key such as ';' fails.
  if (key.size() == 1) {
    const char c = key[0];
    if (ascii_is_alnum(c)) return std::string(1, ascii_lower(c));
    for (const auto& [ch, name] : kKeyNames) {
      if (ch == c) return std::string(name);
    }
  }
  // Function keys pass unchanged when "F" is followed by one or two digits, as in "F5" or "F12".
  if (key.size() >= 2 && key.size() <= 3 && key[0] == 'F' && ascii_is_digit(key[1]) &&
      (key.size() == 2 || ascii_is_digit(key[2]))) {
    return std::string(key);
  }
  return fail(format("the menu shortcut {} names no key", whole));
}

}  // namespace

std::span<const Submenu> app_menu() {
  return kMenu;
}

std::string plain_label(std::string_view label) {
  std::string out;
  for (size_t i = 0; i < label.size(); ++i) {
    // An underscore with a character after it is skipped and that character kept: "Cu_t" gives
    // "Cut", "__" gives "_"; a final lone underscore is kept.
    if (label[i] == '_' && i + 1 < label.size()) ++i;
    out += label[i];
  }
  return out;
}

Result<std::string> gtk_accelerator(std::string_view accelerator) {
  if (accelerator.empty()) return std::string();
  std::string out;
  std::string_view rest = accelerator;
  // Each pass peels one "Modifier+" prefix while a character follows the plus; "CmdOrCtrl+Shift+Z"
  // yields "<Control>", then "<Shift>", leaving "Z" as the key.
  for (auto plus = rest.find('+'); plus != std::string_view::npos && plus + 1 < rest.size();
       plus = rest.find('+')) {
    const std::string_view modifier = rest.substr(0, plus);
    bool known = false;
    for (const auto& [name, gtk] : kModifiers) {
      if (name == modifier) {
        out += gtk;
        known = true;
      }
    }
    // One unknown modifier fails the whole shortcut rather than dropping it.
    if (!known) return fail(format("the menu shortcut {} has an unknown modifier", accelerator));
    rest.remove_prefix(plus + 1);
  }
  // The remainder must be a single key; "CmdOrCtrl+," ends as "<Control>comma".
  TRY(key, gtk_key(rest, accelerator));
  return out + key;
}

}  // namespace vaz
