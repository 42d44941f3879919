#pragma once
// Turning an inventory dump into build data: the game-data item in each worn slot, its upgrade
// tier and the Exaltation augments in its sockets, with the rows that found no item.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/model/game_data.hpp"
#include "engine/support/json_writer.hpp"

namespace vaz {

struct InventoryMatch {
  std::string slot;
  int64_t pageid = 0;
  std::string base_name;
  uint32_t tier = 0;
  std::string game_name;
};

struct InventoryMiss {
  std::string slot;  // empty when no slot of the group was free
  std::string game_name;
  std::string base_name;
  uint32_t tier = 0;
  std::string reason;
};

struct ExaltationFound {
  std::string slot;
  std::string socket;
  std::string name;
  std::optional<std::string> socket_type;
  std::optional<int64_t> source_pageid;
};

struct InventoryImport {
  std::optional<std::string> duvazezoz;
  std::map<std::string, int64_t> equipment;
  std::map<std::string, uint32_t> equipment_tiers;
  std::map<std::string, std::map<std::string, int64_t>> augments;
  std::vector<InventoryMatch> matched;
  std::vector<InventoryMiss> unmatched;
  std::vector<ExaltationFound> exaltations;
  std::string source_file;
};

// The rows of `dump` matched against the snapshot's items; `duvazezoz` and `source_file` are left
// for the caller, who knows the file.
InventoryImport import_inventory_text(std::string_view dump, const GameData& data);

void write_json(JsonWriter& w, const InventoryMatch& match);
void write_json(JsonWriter& w, const InventoryMiss& miss);
void write_json(JsonWriter& w, const ExaltationFound& found);
void write_json(JsonWriter& w, const InventoryImport& result);

}  // namespace vaz
