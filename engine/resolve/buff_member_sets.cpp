/*
 * Turns the lookup's ordered sets and the active classes into the packed, hashed and bucketed
 * forms that MemberSets holds, built once before any member is probed. The tables view strings
 * owned by the lookup and the inputs.
 */
#include "engine/resolve/buff_member_sets.hpp"

#include <utility>

#include "engine/resolve/resolve_index.hpp"
#include "engine/support/text.hpp"

namespace vaz {

namespace {

// Lower-cases the text but not the prefix, so the prefix must already be lower-case: "Sword"
// starts with "sw" but not with "Sw".
bool lowered_starts_with(std::string_view text, std::string_view lowered_prefix) {
  if (text.size() < lowered_prefix.size()) return false;
  for (std::size_t i = 0; i < lowered_prefix.size(); ++i) {
    if (ascii_lower(text[i]) != lowered_prefix[i]) return false;
  }
  return true;
}

NameTable<bool> name_table(const std::set<std::string>& names) {
  NameTable<bool> table(names.size());
  bool added = false;
  for (const auto& name : names) table.find_or_add(name, true, added);
  return table;
}

}  // namespace

EquippedNames::EquippedNames(const std::set<std::string>& names) {
  for (const auto& name : names) {
    if (name.empty()) {
      any_empty_ = true;  // found in every text, as std::string::find finds it
    } else {
      // The cast to unsigned char keeps bytes above 127 at bucket indexes 128 to 255 instead of
      // going negative.
      by_first_[static_cast<unsigned char>(name[0])].push_back(name);
    }
  }
}

bool EquippedNames::found_in(std::string_view items) const {
  if (any_empty_) return true;
  // Each text position picks only the bucket of its lower-cased byte, so the cost follows the text
  // length times the names sharing that byte, not all names.
  for (std::size_t at = 0; at < items.size(); ++at) {
    const auto first = static_cast<unsigned char>(ascii_lower(items[at]));
    for (const std::string_view name : by_first_[first]) {
      if (lowered_starts_with(items.substr(at), name)) return true;
    }
  }
  return false;
}

MemberSets member_sets(const CandidateInputs& in, const BuffLookup& lookup) {
  ActiveCodes active{.codes = in.active_classes, .packed = {}};
  for (const auto& code : in.active_classes) {
    active.packed.push_back(pack_class_code(code));
    active.bits |= class_code_bit(code);
  }
  return {.active = std::move(active),
          .scribed = IdSet(lookup.scribed_spell_ids),
          .external = IdSet(lookup.external_buff_ids),
          .manual = IdSet(lookup.manual_buff_ids),
          .other_names = name_table(lookup.other_buff_names),
          .disabled_names = name_table(lookup.disabled_buff_names),
          .disabled_lines = name_table(lookup.disabled_line_names),
          .equipped = EquippedNames(lookup.equipped_item_names)};
}

}  // namespace vaz
