#pragma once
// Read-only queries on the present content of wiki.db: the items a build's classes can use, and
// the stances and invocations a build can select.
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/db/sqlite.hpp"
#include "engine/model/item.hpp"
#include "engine/support/expected.hpp"
#include "engine/support/json_writer.hpp"

namespace vaz {

// The JSON array of every item the classes can use (all items when `classes` is empty), in
// page-id order. Loads the whole catalogue anew on every call.
Result<std::string> query_items_json(const Connection& wiki, std::span<const std::string> classes);
// The same answer from a catalogue already read.
std::string item_list_json(const ItemCatalog& items, std::span<const std::string> classes);

struct CombatMode {
  std::string id;
  std::string kind;  // "stance" or "invocation": the table it comes from
  std::string name;
  std::optional<std::string> message;
  std::optional<std::string> description;
};
void write_json(JsonWriter& w, const CombatMode& mode);

// Stances first, then invocations, each in row order; a missing table gives none, any unreadable
// row fails the whole query.
Result<std::vector<CombatMode>> list_modes(const Connection& wiki);

}  // namespace vaz
