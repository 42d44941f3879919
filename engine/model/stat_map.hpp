#pragma once
// An item's stats: stat text as stored ("STR", "SV FIRE") to value, kept as one sorted vector
// instead of a tree, since an item has a handful of stats and the catalogue has tens of thousands
// of items. It reads like the ordered map it replaces: walking it visits keys in ascending byte
// order, and find, at, contains, size and comparison behave as the map's do.
#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vaz {

class StatMap {
 public:
  using key_type = std::string;
  using mapped_type = int64_t;
  using value_type = std::pair<std::string, int64_t>;
  using const_iterator = std::vector<value_type>::const_iterator;
  using iterator = const_iterator;

  StatMap() = default;
  // As a map built from the list: a key given twice keeps its first value.
  StatMap(std::initializer_list<value_type> entries) {
    for (const auto& [stat, value] : entries) emplace(stat, value);
  }

  // From an ordered map: the same entries in the same order.
  StatMap(const std::map<std::string, int64_t>& map) : entries_(map.begin(), map.end()) {}

  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }
  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }

  const_iterator find(std::string_view stat) const {
    const auto at = lower_bound(stat);
    return at != entries_.end() && at->first == stat ? at : entries_.end();
  }
  bool contains(std::string_view stat) const { return find(stat) != entries_.end(); }
  std::size_t count(std::string_view stat) const { return contains(stat) ? 1 : 0; }
  const int64_t& at(std::string_view stat) const {
    const auto found = find(stat);
    if (found == entries_.end()) throw std::out_of_range("StatMap::at");
    return found->second;
  }

  // Adds the stat or replaces its value.
  void insert_or_assign(std::string stat, int64_t value) {
    const auto at = lower_bound(stat);
    if (at != entries_.end() && at->first == stat) {
      entries_[static_cast<std::size_t>(at - entries_.begin())].second = value;
      return;
    }
    entries_.emplace(at, std::move(stat), value);
  }
  // Adds the stat unless present; answers whether it was added.
  bool emplace(std::string stat, int64_t value) {
    const auto at = lower_bound(stat);
    if (at != entries_.end() && at->first == stat) return false;
    entries_.emplace(at, std::move(stat), value);
    return true;
  }
  // The stat's value, added as 0 when missing.
  int64_t& operator[](std::string_view stat) {
    const auto at = lower_bound(stat);
    const auto offset = static_cast<std::size_t>(at - entries_.begin());
    if (at == entries_.end() || at->first != stat) entries_.emplace(at, std::string(stat), 0);
    return entries_[offset].second;
  }
  void clear() { entries_.clear(); }

  bool operator==(const StatMap&) const = default;

 private:
  const_iterator lower_bound(std::string_view stat) const {
    return std::ranges::lower_bound(entries_, stat, {},
                                    [](const value_type& e) { return std::string_view(e.first); });
  }

  std::vector<value_type> entries_;  // ascending stat text, each stat once
};

}  // namespace vaz
