/*
 * Matches each row of an inventory dump to game-data items and gathers the results in one
 * InventoryImport. for_each_dump_row feeds the rows in order to a DumpImporter, which sends socket
 * rows (location holding "-Slot") and equipment rows down separate paths. A per-group counter,
 * keyed by the address of the slot list a location word maps to, gives the nth equipment row of a
 * group the group's nth slot. Socket rows read the same counter to find their slot, so each one
 * attaches to the last equipment row of its group read before it. The write_json overloads emit
 * each result type as a JSON object with fixed keys.
 */
#include "app/gamefiles/inventory_import.hpp"

#include "app/gamefiles/inventory_dump.hpp"
#include "app/gamefiles/inventory_slots.hpp"
#include "app/gamefiles/tier_suffix.hpp"
#include "engine/model/item_name_index.hpp"
#include "engine/model/names.hpp"
#include "engine/model/slots.hpp"
#include "engine/support/format.hpp"
#include "engine/support/text.hpp"

namespace vaz {

namespace {

// A socket row's location is split at this mark: for example "Chest-Slot 9" gives the word "Chest"
// and the socket " 9", which trims to "9" and so to WORN.
constexpr std::string_view kSocketMark = "-Slot";
constexpr std::string_view kEmptyPlace = "Empty";

using SlotList = std::span<const std::string_view>;

// "Empty" matches in any ASCII case, so "EMPTY" is also a place with no item.
bool names_nothing(std::string_view name) {
  return name.empty() || ascii_iequals(name, kEmptyPlace);
}

// Checks the item's single slot first and then its slot list; a match on either one counts.
bool item_fits_group(const Item& item, std::string_view group) {
  if (item.slot && ascii_iequals(*item.slot, group)) return true;
  for (const auto& slot : item.slots) {
    if (ascii_iequals(slot, group)) return true;
  }
  return false;
}

// The first page id whose item is worn in the slot's group; the lowest when none is (and always
// for the ANY slots).
int64_t choose_item(const std::vector<int64_t>& pageids, std::string_view slot,
                    const GameData& data) {
  // Precondition: `pageids` is not empty, because `front()` is read on both fallbacks; the caller
  // passes the list of a found index key.
  const auto group = slot_group(slot);
  if (group == "ANY") return pageids.front();
  // Candidates are tried in list order, and ids missing from data.items are passed over rather
  // than rejected.
  for (int64_t pageid : pageids) {
    auto item = data.items.find(pageid);
    if (item != data.items.end() && item_fits_group(item->second, group)) return pageid;
  }
  return pageids.front();
}

// Holds state across rows. read_row must see the rows in dump order, because the slot counters
// depend on it, and take is called once at the end.
class DumpImporter {
 public:
  // own_index_ is declared before index_, so it is already constructed when item_name_index_of may
  // build an index into it and bind index_ to it. Reordering the fields would break this.
  explicit DumpImporter(const GameData& data)
      : data_(data), index_(item_name_index_of(data, own_index_).pageids_by_key) {}

  void read_row(const DumpRow& row) {
    // A row with fewer than two fields has no name to match.
    if (row.count < 2) return;
    const auto location = trim_unicode_whitespace(row.fields[0]);
    const auto name = trim_unicode_whitespace(row.fields[1]);
    // The header row's location column reads "Location".
    if (ascii_iequals(location, "Location")) return;
    // The last "-Slot" in the location splits it: the text before is the location word, the text
    // after is the socket number.
    const auto mark = location.rfind(kSocketMark);
    if (mark != std::string_view::npos) {
      read_socket_row(location.substr(0, mark), location.substr(mark + kSocketMark.size()), name);
    } else {
      read_equipment_row(location, name);
    }
  }

  // Moves the result out, so call it once, after every row has been read.
  InventoryImport take() { return std::move(result_); }

 private:
  void read_socket_row(std::string_view word, std::string_view socket, std::string_view name) {
    const SlotList slots = slot_words_to_paperdoll(word);
    // An unknown word or an empty name leaves no trace, not even in `exaltations`.
    if (slots.empty() || names_nothing(name)) return;
    // `given` counts the equipment rows of this group read so far; the socket belongs to the last
    // of them. For rings, after two finger rows given=2 gives FINGER2. Before any equipment row,
    // or past the group's size, it falls back to the first slot.
    const std::size_t given = counters_[slots.data()];
    const std::string slot(given == 0 || given > slots.size() ? slots.front() : slots[given - 1]);
    socket = trim_unicode_whitespace(socket);
    const auto type = socket_type_of(socket);
    std::optional<int64_t> source;
    // Only names ending " (Exaltation)" are looked up, by the name without that suffix, and the
    // first page id of the hit is the source.
    if (name.ends_with(kExaltationSuffix)) {
      auto hit =
          index_.find(normalize_name_key(name.substr(0, name.size() - kExaltationSuffix.size())));
      if (hit != index_.end()) source = hit->second.front();
    }
    // `augments` gets an entry only when both the source and the socket type are known.
    // `exaltations` records every socket row that got this far, with the unknown parts left empty.
    if (source && type) result_.augments[slot][std::string(*type)] = *source;
    result_.exaltations.push_back({slot, std::string(socket), std::string(name),
                                   type ? std::optional<std::string>(*type) : std::nullopt,
                                   source});
  }

  void read_equipment_row(std::string_view location, std::string_view name) {
    const SlotList slots = slot_words_to_paperdoll(location);
    if (slots.empty()) return;
    // The counter counts every row of the group, "Empty" rows included, so an empty place still
    // uses up its slot.
    std::size_t& counter = counters_[slots.data()];
    const std::size_t position = counter++;
    if (names_nothing(name)) return;
    auto [base_name, tier] = split_tier_suffix(name);
    // Rows beyond the group's slots are unmatched with an empty slot: a third "ear" row has
    // position 2, which is not below 2.
    if (position >= slots.size()) {
      result_.unmatched.push_back({"", std::string(name), std::move(base_name), tier,
                                   vaz::format("no free {} slot", location)});
      return;
    }
    const std::string slot(slots[position]);
    auto hit = index_.find(normalize_name_key(base_name));
    if (hit == index_.end()) {
      result_.unmatched.push_back(
          {slot, std::string(name), std::move(base_name), tier, "not in wiki data"});
      return;
    }
    // When several items share the name, choose_item prefers one that is worn in this slot's
    // group.
    const int64_t pageid = choose_item(hit->second, slot, data_);
    result_.equipment[slot] = pageid;
    // A tier of 0 is not stored, so equipment_tiers holds only slots with a tier.
    if (tier != 0) result_.equipment_tiers[slot] = tier;
    result_.matched.push_back({slot, pageid, std::move(base_name), tier, std::string(name)});
  }

  const GameData& data_;
  std::optional<ItemNameIndex> own_index_;  // only for game data put together without one
  // Refers either to the index built into own_index_ or to one obtained from the game data; it
  // must not outlive either of them.
  const std::map<std::string, std::vector<int64_t>, std::less<>>& index_;
  // Keyed by the span's data pointer, so "ring" and "fingers", which share one array, count as one
  // group.
  std::map<const std::string_view*, std::size_t> counters_;  // per slot group: rows seen
  InventoryImport result_;
};

}  // namespace

// A single pass over the dump; duvazezoz and source_file stay unset.
InventoryImport import_inventory_text(std::string_view dump, const GameData& data) {
  DumpImporter importer(data);
  for_each_dump_row(dump, [&](const DumpRow& row) { importer.read_row(row); });
  return importer.take();
}

void write_json(JsonWriter& w, const InventoryMatch& match) {
  w.begin_object();
  field(w, "slot", match.slot);
  field(w, "pageid", match.pageid);
  field(w, "base_name", match.base_name);
  field(w, "tier", match.tier);
  field(w, "game_name", match.game_name);
  w.end_object();
}

void write_json(JsonWriter& w, const InventoryMiss& miss) {
  w.begin_object();
  field(w, "slot", miss.slot);
  field(w, "game_name", miss.game_name);
  field(w, "base_name", miss.base_name);
  field(w, "tier", miss.tier);
  field(w, "reason", miss.reason);
  w.end_object();
}

void write_json(JsonWriter& w, const ExaltationFound& found) {
  w.begin_object();
  field(w, "slot", found.slot);
  field(w, "socket", found.socket);
  field(w, "name", found.name);
  field(w, "socket_type", found.socket_type);
  field(w, "source_pageid", found.source_pageid);
  w.end_object();
}

void write_json(JsonWriter& w, const InventoryImport& result) {
  w.begin_object();
  field(w, "duvazezoz", result.duvazezoz);
  field(w, "equipment", result.equipment);
  field(w, "equipment_tiers", result.equipment_tiers);
  field(w, "augments", result.augments);
  field(w, "matched", result.matched);
  field(w, "unmatched", result.unmatched);
  field(w, "exaltations", result.exaltations);
  field(w, "source_file", result.source_file);
  w.end_object();
}

}  // namespace vaz
