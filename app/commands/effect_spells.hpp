#pragma once
// The spells an item effect names: every spell whose page title (else name) equals the effect's
// name. The effect lists look each name up once with a bound parameter, so the lookup can use an
// index on that name where the database has one, instead of joining every effect row against the
// whole spell table.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/db/sqlite.hpp"
#include "engine/support/expected.hpp"

namespace vaz {

struct EffectSpell {
  std::optional<int64_t> id;
  std::optional<std::string> description;
  bool readable = true;  // false: the row breaks its column rules and its entry is left out
};

class EffectSpellLookup {
 public:
  // The spells of every name looked up so far, by name.
  using Matches = std::map<std::string, std::vector<EffectSpell>, std::less<>>;

  // Fails with the database's message when the spell table cannot be queried.
  static Result<EffectSpellLookup> prepare(const Connection& wiki);

  // The matching spells in id order; one empty match when no spell has the name, as an outer
  // join gives. A failing step ends the list.
  const std::vector<EffectSpell>& matches(const std::string& effect_name);
  // Hands the spells looked up over to the caller; the lists stay where they are, so what points
  // into them stays valid. The lookup starts anew.
  Matches take_matches() { return std::exchange(cache_, {}); }

 private:
  explicit EffectSpellLookup(Statement st) : st_(std::move(st)) {}
  std::vector<EffectSpell> look_up(std::string_view effect_name);
  Statement st_;
  Matches cache_;
};

}  // namespace vaz
