#pragma once
// The game rules and formulas of builds.db as the settings dialog reads and edits them. Only rows
// whose three dimensions are empty are read or written.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/db/sqlite.hpp"
#include "engine/support/expected.hpp"
#include "engine/support/json_writer.hpp"

namespace vaz {

struct FormulaEntry {
  std::string formula_key;
  std::string value;  // value_text, else value_int as text, else empty
  std::optional<std::string> description;
  std::string verification_status;
  std::optional<std::string> source;
  bool is_user_edited = false;

  bool operator==(const FormulaEntry&) const = default;
};
void write_json(JsonWriter& w, const FormulaEntry& entry);

// By status text, then key; rows that cannot be read are left out.
Result<std::vector<FormulaEntry>> list_formula_entries(const Connection& db);

// The current UTC time as the store writes it, or the empty text when it cannot be read.
std::string store_time_text(const Connection& db);

// Stores the user's value with the given status and marks the row edited, then logs the edit under
// `log_label` (a label already logged leaves no second log row); both in one transaction. A key
// that is not in the table changes nothing and is no error.
Result<void> store_formula_edit(const Connection& db, std::string_view key, std::string_view value,
                                std::string_view status, std::string_view log_label);

}  // namespace vaz
