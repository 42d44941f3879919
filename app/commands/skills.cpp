/*
 * Gathers the class_skill rows of the chosen classes and folds them into one entry per skill name,
 * keeping the lowest trained level and the highest cap with the class that first reached it.
 */
#include "app/commands/skills.hpp"

#include <map>
#include <string_view>

#include "app/db/sql_lists.hpp"
#include "app/db/wiki_db.hpp"

namespace vaz {

namespace {

// Sorting by class_abbr within a name decides which class counts as earlier when caps tie: with
// cap 50 for class A and cap 50 for class B, A stays best_class.
constexpr std::string_view kSkillsSql =
    "SELECT name, class_abbr, trained_at, cap FROM class_skill WHERE class_abbr IN ({}) ORDER BY "
    "name, class_abbr";

}  // namespace

void write_json(JsonWriter& w, const SkillRow& row) {
  w.begin_object();
  field(w, "name", row.name);
  field(w, "trained_at", row.trained_at);
  field(w, "cap", row.cap);
  field(w, "best_class", row.best_class);
  field(w, "classes", row.classes);
  w.end_object();
}

void fold_skill_row(SkillRow& skill, const std::string& class_code,
                    std::optional<int64_t> trained_at, std::optional<int64_t> cap) {
  skill.classes.push_back(class_code);
  // A null trained_at never replaces a known one; only a strictly lower level does.
  if (trained_at && (!skill.trained_at || *skill.trained_at > *trained_at))
    skill.trained_at = trained_at;
  // best_class changes only together with the cap, so a skill whose rows all lack a cap has no
  // best_class.
  if (cap && (!skill.cap || *skill.cap < *cap)) {
    skill.cap = cap;
    skill.best_class = class_code;
  }
}

Result<std::vector<SkillRow>> load_skills(const Connection& wiki,
                                          std::span<const std::string> classes) {
  std::vector<SkillRow> out;
  if (classes.empty() || !table_exists(wiki, "class_skill")) return out;
  TRY(st, prepare_with_list(wiki, kSkillsSql, classes));
  std::map<std::string, SkillRow> skills;
  TRY_VOID(for_each_row(st, [&](const Statement& row) -> Result<void> {
    TRY(cells,
        (read_row<std::string, std::string, std::optional<int64_t>, std::optional<int64_t>>(row)));
    auto& [name, class_code, trained_at, cap] = cells;
    auto [it, added] = skills.try_emplace(name);
    if (added) it->second.name = name;
    fold_skill_row(it->second, class_code, trained_at, cap);
    return {};
  }));
  out.reserve(skills.size());
  for (auto& [name, skill] : skills) out.push_back(std::move(skill));
  return out;
}

}  // namespace vaz
