/*
 * Serializes the menu model from app_menu into the page's JSON array, one object per submenu, with
 * marked labels turned into plain text.
 */
#include "app/host/menu_json.hpp"

#include "app/host/menu_model.hpp"
#include "engine/support/json_writer.hpp"

namespace vaz {

namespace {

std::string_view kind_name(MenuEntryKind kind) {
  switch (kind) {
    case MenuEntryKind::Item:
      return "item";
    case MenuEntryKind::Separator:
      return "separator";
    case MenuEntryKind::Predefined:
      return "predefined";
  }
  // Reached only for a value outside the enumeration; it is written as a bare separator.
  return "separator";
}

void write_entry(JsonWriter& w, const MenuEntry& e) {
  w.begin_object().key("kind").text(kind_name(e.kind));
  // Separators carry only their kind; only program items get an id, since predefined ones act
  // natively.
  if (e.kind != MenuEntryKind::Separator) {
    if (e.kind == MenuEntryKind::Item) w.key("id").text(e.id);
    w.key("label").text(plain_label(e.label)).key("accelerator");
    if (e.accelerator.empty()) {
      w.null();
    } else {
      w.text(e.accelerator);
    }
  }
  w.end_object();
}

}  // namespace

std::string menu_json() {
  JsonWriter w;
  w.begin_array();
  for (const auto& submenu : app_menu()) {
    w.begin_object().key("title").text(plain_label(submenu.title)).key("entries").begin_array();
    for (const auto& e : submenu.entries) write_entry(w, e);
    w.end_array().end_object();
  }
  w.end_array();
  return w.take();
}

}  // namespace vaz
