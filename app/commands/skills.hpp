#pragma once
// The skills of a set of classes: per skill the lowest trained level, the best cap and its class.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/db/sqlite.hpp"
#include "engine/support/expected.hpp"
#include "engine/support/json_writer.hpp"

namespace vaz {

struct SkillRow {
  std::string name;
  std::optional<int64_t> trained_at;  // the lowest among the classes
  std::optional<int64_t> cap;         // the highest among the classes
  std::optional<std::string> best_class;
  std::vector<std::string> classes;  // every row's class, in row order
};
void write_json(JsonWriter& w, const SkillRow& row);

// Folds one class's row into its skill's entry. On equal caps the earlier class keeps the best.
void fold_skill_row(SkillRow& skill, const std::string& class_code,
                    std::optional<int64_t> trained_at, std::optional<int64_t> cap);

// In skill-name order; empty without classes or without the class_skill table. Any unreadable
// row fails the call.
Result<std::vector<SkillRow>> load_skills(const Connection& wiki,
                                          std::span<const std::string> classes);

}  // namespace vaz
