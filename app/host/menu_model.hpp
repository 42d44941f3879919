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
  std::string_view label;        // the platform's label for predefined items, unless given
  std::string_view accelerator;  // "CmdOrCtrl+N", "F5" or empty
  PredefinedAction action = PredefinedAction::None;
};

struct Submenu {
  std::string_view title;
  std::span<const MenuEntry> entries;
};

// File, Edit, View and Help, in that order.
std::span<const Submenu> app_menu();

// The accelerator in GTK's notation ("CmdOrCtrl+N" is "<Control>n"); an empty one stays empty.
Result<std::string> gtk_accelerator(std::string_view accelerator);

}  // namespace vaz
