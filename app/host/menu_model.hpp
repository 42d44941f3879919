#pragma once
// The window's menu bar as data, so its content can be checked without a display. The program's
// own items only report their id to the page; the predefined items act natively.
#include <span>
#include <string>
#include <string_view>

#include "engine/support/expected.hpp"

namespace vaz {

enum class MenuEntryKind { Item, Separator, Predefined };

enum class PredefinedAction { None, Undo, Redo, Cut, Copy, Paste, SelectAll, Quit };

struct MenuEntry {
  MenuEntryKind kind = MenuEntryKind::Item;
  std::string_view id;           // program items only
  std::string_view label;        // marked (plain_label); the platform's for predefined items
  std::string_view accelerator;  // "CmdOrCtrl+N", "F5" or empty
  PredefinedAction action = PredefinedAction::None;
};

struct Submenu {
  std::string_view title;  // with its access key marked, as labels are
  std::span<const MenuEntry> entries;
};

// View, Reload: the page reloads itself, or the window loads a page it gave up again.
inline constexpr std::string_view kReloadItem = "reload";

// File, Edit, View and Help, in that order.
std::span<const Submenu> app_menu();

// Titles and labels mark their access key (Alt with the letter, or the letter in an open menu)
// with "_" before it, as GTK writes it: "_File", "Cu_t". "__" stands for a "_" itself. The plain
// label is the text without the mark, as the page's own menu bar shows it.
std::string plain_label(std::string_view label);

// The accelerator in GTK's notation ("CmdOrCtrl+N" is "<Control>n"); an empty one stays empty.
Result<std::string> gtk_accelerator(std::string_view accelerator);

}  // namespace vaz
