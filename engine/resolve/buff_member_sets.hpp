#pragma once
// The build's buff choices in the forms candidate collection probes once per buff line member:
// flat, hashed or packed versions of the lookup's ordered sets, made once per collection.
#include <array>
#include <cstdint>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/resolve/buff_candidates.hpp"
#include "engine/resolve/buff_lookup.hpp"
#include "engine/resolve/id_set.hpp"
#include "engine/resolve/name_table.hpp"

namespace vaz {

// The strict item test in one pass over a member's item text: the equipped names (lower-cased)
// by their first byte, tried where the text has that byte. Answers as the plain substring test.
class EquippedNames {
 public:
  explicit EquippedNames(const std::set<std::string>& names);

  bool found_in(std::string_view items) const;

 private:
  std::array<std::vector<std::string_view>, 256> by_first_;
  bool any_empty_ = false;
};

// The active classes, packed as the resolve index packs class codes.
struct ActiveCodes {
  std::span<const std::string> codes;
  std::vector<uint64_t> packed;  // beside `codes`
  uint64_t bits = 0;             // class_code_bit of each code, ORed together
};

// Views of the lookup's and the inputs' own texts: both must outlive the sets.
struct MemberSets {
  ActiveCodes active;
  IdSet scribed;
  IdSet external;
  IdSet manual;
  NameTable<bool> other_names;     // lower-cased
  NameTable<bool> disabled_names;  // as written
  NameTable<bool> disabled_lines;
  EquippedNames equipped;
};

MemberSets member_sets(const CandidateInputs& in, const BuffLookup& lookup);

}  // namespace vaz
