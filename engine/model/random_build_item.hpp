#pragma once
// The test an item passes before the random build may put it in a slot.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/support/text_list.hpp"

namespace vaz {

// The parts of an item the test reads, viewed from whatever record holds them.
struct RandomBuildItemView {
  const TextList& slots;    // slot group names, such as FINGER or PRIMARY
  const TextList& classes;  // class codes or "ALL"
  const TextList& races;    // race restriction list
  std::optional<std::string_view> era;
  std::optional<int64_t> required_level;
};

// The item's class list holds "ALL" or an entry byte-equal to one of `classes` (the callers pass
// them upper-cased). The random build and the gear optimizers test classes this way.
bool class_list_admits(const TextList& item_classes, std::span<const std::string> classes);

// True when the item fits `slot_group` (byte-equal), lists "ALL" or one of `classes` (the caller
// passes them upper-cased), allows `race`, belongs to an enabled era, and needs no more than
// `level`.
bool eligible_for_random_build(const RandomBuildItemView& item, std::string_view slot_group,
                               std::span<const std::string> classes,
                               std::optional<std::string_view> race,
                               std::span<const std::string> enabled_eras, uint32_t level);

}  // namespace vaz
