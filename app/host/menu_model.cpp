#include "app/host/menu_model.hpp"

#include <array>

#include "engine/support/format.hpp"
#include "engine/support/text.hpp"

namespace vaz {

namespace {

constexpr MenuEntry item(std::string_view id, std::string_view label,
                         std::string_view accelerator = {}) {
  return {MenuEntryKind::Item, id, label, accelerator, PredefinedAction::None};
}
constexpr MenuEntry separator() {
  return {MenuEntryKind::Separator, {}, {}, {}, PredefinedAction::None};
}
constexpr MenuEntry predefined(PredefinedAction action, std::string_view label,
                               std::string_view accelerator) {
  return {MenuEntryKind::Predefined, {}, label, accelerator, action};
}

constexpr std::array kFile = {
    item("new_build", "New Build", "CmdOrCtrl+N"),
    item("open_build", "Open Build\u2026", "CmdOrCtrl+O"),
    item("save_build", "Save Build", "CmdOrCtrl+S"),
    separator(),
    item("export_build", "Export Build (share)\u2026", "CmdOrCtrl+E"),
    item("import_build", "Import Build\u2026", "CmdOrCtrl+I"),
    separator(),
    item("import_spellbook", "Import Spell Sets\u2026"),
    item("export_spellbook", "Export Spell Sets to Desktop"),
    separator(),
    item("settings", "Settings (formulas)\u2026", "CmdOrCtrl+,"),
    item("open_data_folder", "Open Data Folder"),
    separator(),
    predefined(PredefinedAction::Quit, "Exit", "CmdOrCtrl+Q"),
};

// The predefined edit items carry the labels and shortcuts GTK applications use.
constexpr std::array kEdit = {
    predefined(PredefinedAction::Undo, "Undo", "CmdOrCtrl+Z"),
    predefined(PredefinedAction::Redo, "Redo", "CmdOrCtrl+Shift+Z"),
    separator(),
    predefined(PredefinedAction::Cut, "Cut", "CmdOrCtrl+X"),
    predefined(PredefinedAction::Copy, "Copy", "CmdOrCtrl+C"),
    predefined(PredefinedAction::Paste, "Paste", "CmdOrCtrl+V"),
    predefined(PredefinedAction::SelectAll, "Select All", "CmdOrCtrl+A"),
    separator(),
    item("choose_for_me", "Choose For Me (random build)"),
};

constexpr std::array kView = {
    item("tab_overview", "Overview", "CmdOrCtrl+1"),
    item("tab_equipment", "Equipment", "CmdOrCtrl+2"),
    item("tab_buffs", "Buffs", "CmdOrCtrl+3"),
    item("tab_spells", "Spell Info", "CmdOrCtrl+4"),
    item("tab_spellbook", "Spell Manager", "CmdOrCtrl+5"),
    item("tab_stats", "Stats", "CmdOrCtrl+6"),
    item("tab_pet", "Pet", "CmdOrCtrl+7"),
    item("tab_farm", "Farm", "CmdOrCtrl+8"),
    item("tab_lootfilter", "Loot Filter", "CmdOrCtrl+9"),
    item("tab_macros", "Macros"),
    separator(),
    item("reload", "Reload", "F5"),
};

// The wiki's domain is the same setting the page's data-source flash shows.
constexpr std::array kHelp = {
    item("verification", "Data & Verification Notes"),
    item("wiki", "VAZ Wiki (wiki.vaz.example)"),
    separator(),
    item("about", "About " VAZ_PRODUCT_TITLE),
};

constexpr std::array<Submenu, 4> kMenu = {{
    {"File", kFile},
    {"Edit", kEdit},
    {"View", kView},
    {"Help", kHelp},
}};

// Key names GTK spells out instead of taking the character.
constexpr std::array<std::pair<char, std::string_view>, 4> kKeyNames = {{
    {',', "comma"},
    {'.', "period"},
    {'-', "minus"},
    {'=', "equal"},
}};

constexpr std::array<std::pair<std::string_view, std::string_view>, 4> kModifiers = {{
    {"CmdOrCtrl", "<Control>"},
    {"Ctrl", "<Control>"},
    {"Shift", "<Shift>"},
    {"Alt", "<Alt>"},
}};

Result<std::string> gtk_key(std::string_view key, std::string_view whole) {
  if (key.size() == 1) {
    const char c = key[0];
    if (ascii_is_alnum(c)) return std::string(1, ascii_lower(c));
    for (const auto& [ch, name] : kKeyNames) {
      if (ch == c) return std::string(name);
    }
  }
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

Result<std::string> gtk_accelerator(std::string_view accelerator) {
  if (accelerator.empty()) return std::string();
  std::string out;
  std::string_view rest = accelerator;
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
    if (!known) return fail(format("the menu shortcut {} has an unknown modifier", accelerator));
    rest.remove_prefix(plus + 1);
  }
  TRY(key, gtk_key(rest, accelerator));
  return out + key;
}

}  // namespace vaz
