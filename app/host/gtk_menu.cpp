/*
 * Builds the window's menu bar from app_menu(). Each submenu becomes a GtkMenu under a mnemonic
 * title item, and each entry becomes a separator or an item with an optional shortcut. Program
 * items keep their id as object data and pass it to the caller's callback. Predefined items keep
 * their action and either close the window or run an editing command on the view. All handlers
 * share one MenuTargets, which the window owns and frees when it goes.
 */
#include "app/host/gtk_menu.hpp"

#include <string>
#include <utility>

#include "app/host/menu_model.hpp"
#include "engine/support/format.hpp"

namespace vaz {

namespace {

// One per bar, passed to every item's activate handler.
struct MenuTargets {
  GtkWindow* window;
  WebKitWebView* view;
  ProgramItemChosen chosen;
};

// Only these six actions map to an editing command; any other gives null, so on_predefined_item
// then does nothing past its Quit check.
const char* editing_command(PredefinedAction action) {
  switch (action) {
    case PredefinedAction::Undo:
      return WEBKIT_EDITING_COMMAND_UNDO;
    case PredefinedAction::Redo:
      return WEBKIT_EDITING_COMMAND_REDO;
    case PredefinedAction::Cut:
      return WEBKIT_EDITING_COMMAND_CUT;
    case PredefinedAction::Copy:
      return WEBKIT_EDITING_COMMAND_COPY;
    case PredefinedAction::Paste:
      return WEBKIT_EDITING_COMMAND_PASTE;
    case PredefinedAction::SelectAll:
      return WEBKIT_EDITING_COMMAND_SELECT_ALL;
    default:
      return nullptr;
  }
}

void on_program_item(GtkMenuItem* item, gpointer data) {
  const auto& targets = *static_cast<MenuTargets*>(data);
  // The id is the item's own nul-terminated copy made in build_entry, so it lives as long as the
  // item.
  targets.chosen(static_cast<const char*>(g_object_get_data(G_OBJECT(item), "vaz-id")));
}

void on_predefined_item(GtkMenuItem* item, gpointer data) {
  const auto& targets = *static_cast<MenuTargets*>(data);
  const auto action = static_cast<PredefinedAction>(
      GPOINTER_TO_INT(g_object_get_data(G_OBJECT(item), "vaz-action")));
  if (action == PredefinedAction::Quit) {
    // Destroying the window frees the targets through its data destructor, so the handler returns
    // at once without touching them again.
    gtk_widget_destroy(GTK_WIDGET(targets.window));
    return;
  }
  if (const char* command = editing_command(action)) {
    webkit_web_view_execute_editing_command(targets.view, command);
  }
}

Result<void> add_accelerator(GtkWidget* item, GtkAccelGroup* group, std::string_view accelerator) {
  TRY(gtk_name, gtk_accelerator(accelerator));
  // An empty GTK name means the entry has no shortcut.
  if (gtk_name.empty()) return {};
  guint key = 0;
  GdkModifierType mods{};
  gtk_accelerator_parse(gtk_name.c_str(), &key, &mods);
  // gtk_accelerator_parse leaves key at 0 for a name it cannot read.
  if (key == 0) return fail(format("the menu shortcut {} is not one GTK knows", accelerator));
  gtk_widget_add_accelerator(item, "activate", group, key, mods, GTK_ACCEL_VISIBLE);
  return {};
}

Result<GtkWidget*> build_entry(const MenuEntry& entry, GtkAccelGroup* group, MenuTargets* targets) {
  if (entry.kind == MenuEntryKind::Separator) return gtk_separator_menu_item_new();
  GtkWidget* item = gtk_menu_item_new_with_mnemonic(std::string(entry.label).c_str());
  if (auto added = add_accelerator(item, group, entry.accelerator); !added) {
    gtk_widget_destroy(item);
    return fail(added.error());
  }
  if (entry.kind == MenuEntryKind::Item) {
    // The id is copied with its length because the string_view need not end in a nul.
    g_object_set_data_full(G_OBJECT(item), "vaz-id", g_strndup(entry.id.data(), entry.id.size()),
                           g_free);
    g_signal_connect(item, "activate", G_CALLBACK(on_program_item), targets);
  } else {
    g_object_set_data(G_OBJECT(item), "vaz-action", GINT_TO_POINTER(int(entry.action)));
    g_signal_connect(item, "activate", G_CALLBACK(on_predefined_item), targets);
  }
  return item;
}

}  // namespace

Result<GtkWidget*> build_menu_bar(GtkWindow* window, WebKitWebView* view,
                                  ProgramItemChosen chosen) {
  // Lives as long as the window, which owns the menu.
  auto* targets = new MenuTargets{window, view, std::move(chosen)};
  g_object_set_data_full(G_OBJECT(window), "vaz-menu-targets", targets,
                         [](gpointer p) { delete static_cast<MenuTargets*>(p); });
  GtkAccelGroup* group = gtk_accel_group_new();
  gtk_window_add_accel_group(window, group);
  // The window keeps its own reference, so dropping ours leaves the group alive.
  g_object_unref(group);

  GtkWidget* bar = gtk_menu_bar_new();
  for (const Submenu& submenu : app_menu()) {
    GtkWidget* menu = gtk_menu_new();
    gtk_menu_set_accel_group(GTK_MENU(menu), group);
    for (const MenuEntry& entry : submenu.entries) {
      auto item = build_entry(entry, group, targets);
      if (!item) {
        // The current menu is not attached yet, so it is destroyed on its own; destroying the bar
        // takes every submenu already appended with it.
        gtk_widget_destroy(menu);
        gtk_widget_destroy(bar);
        return fail(item.error());
      }
      gtk_menu_shell_append(GTK_MENU_SHELL(menu), *item);
    }
    GtkWidget* title = gtk_menu_item_new_with_mnemonic(std::string(submenu.title).c_str());
    gtk_menu_item_set_submenu(GTK_MENU_ITEM(title), menu);
    gtk_menu_shell_append(GTK_MENU_SHELL(bar), title);
  }
  return bar;
}

}  // namespace vaz
