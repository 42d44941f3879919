#pragma once
// Short descriptions of spells for the page's effect explanations.
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/db/sqlite.hpp"
#include "engine/support/expected.hpp"
#include "engine/support/json_writer.hpp"

namespace vaz {

struct SpellDetail {
  int64_t id = 0;
  std::string name;
  std::optional<std::string> target_type;
  std::optional<std::string> duration;
  std::optional<int64_t> mana;
  std::vector<std::string> effects;  // non-empty effect texts in slot order
};
void write_json(JsonWriter& w, const SpellDetail& detail);

using SpellDetails = std::map<int64_t, SpellDetail>;

// The spells among `ids` that exist (an id given twice gives one entry). Any unreadable row fails
// the whole call with the database's message.
Result<SpellDetails> spell_details(const Connection& wiki, std::span<const int64_t> ids);

}  // namespace vaz
