#pragma once
// Item effects that can be extracted and socketed into another item as Exaltation augments.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/model/game_data.hpp"
#include "engine/support/json_writer.hpp"

namespace vaz {

struct AugmentSource {
  int64_t source_pageid = 0;
  std::string name;    // the item's name + " (Exaltation)"
  std::string socket;  // FOCUS, CLICK, WORN or PROC
  std::string effect_name;
  std::optional<int64_t> required_level;
  std::vector<std::string> classes;  // as stored on the item
  std::vector<std::string> races;    // as stored on the item
  std::vector<std::string> slots;    // upper-cased
  std::optional<std::string> flags;
  std::optional<int64_t> spell_id;
  std::optional<std::string> era;
  std::optional<int64_t> icon_id;

  bool operator==(const AugmentSource&) const = default;
};

void write_json(JsonWriter& w, const AugmentSource& source);

// The socket an effect goes into once extracted: its activation type upper-cased, when that is
// FOCUS, CLICK, WORN or PROC and the name does not mention regen; absent otherwise.
std::optional<std::string> extractable_socket(const ItemEffect& effect);

// Every extractable effect of every known item, by socket, then name (byte order); ties keep page
// id and effect row order.
std::vector<AugmentSource> exaltation_candidates(const GameData& data);

}  // namespace vaz
