#pragma once
// An ordered map kept as one vector of (key, value) pairs in ascending key order, for the large
// read-mostly tables of the game data: it holds no tree node per entry, and walking it reads
// memory in sequence. It reads and fills like std::map (find, at, contains, operator[], emplace,
// try_emplace, insert_or_assign, erase; walking visits keys in ascending order), except that an
// entry added or erased anywhere but at the end moves the entries after it, and that doing so
// invalidates references to entries. Fill it in key order, build it from rows (from_rows,
// group_rows), or move a std::map in.
#include <algorithm>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <map>
#include <stdexcept>
#include <tuple>
#include <utility>
#include <vector>

namespace vaz {

// Sorts rows of (key, value) by key, keeping the rows of one key in their order; rows that already
// come in key order are left as they are, unsorted.
template <class Compare, class Rows>
void sort_rows_by_key(Rows& rows) {
  const auto by_key = [](const auto& a, const auto& b) { return Compare{}(a.first, b.first); };
  if (!std::ranges::is_sorted(rows, by_key)) std::ranges::stable_sort(rows, by_key);
}

template <class K, class V, class Compare = std::less<>>
class FlatMap {
 public:
  using key_type = K;
  using mapped_type = V;
  using value_type = std::pair<K, V>;
  using iterator = typename std::vector<value_type>::iterator;
  using const_iterator = typename std::vector<value_type>::const_iterator;
  using size_type = std::size_t;

  FlatMap() = default;
  FlatMap(std::initializer_list<value_type> entries) {
    for (const auto& [key, value] : entries) try_emplace(key, value);
  }
  // Takes over the entries of an ordered map, in its order.
  template <class C>
  explicit FlatMap(std::map<K, V, C>&& map) {
    entries_.reserve(map.size());
    while (!map.empty()) {
      auto node = map.extract(map.begin());
      entries_.emplace_back(std::move(node.key()), std::move(node.mapped()));
    }
  }

  // Takes over rows of (key, value) in any order: the value of a key read more than once is its
  // first row's, into which each later row's value is folded, in row order, by
  // `fold(kept, later)`. Rows that already come in key order are not sorted again.
  template <class Fold>
  static FlatMap from_rows(std::vector<value_type>&& rows, Fold fold) {
    sort_rows_by_key<Compare>(rows);
    // Each key's first row stays, moved down to its place; the rows after it fold into it.
    auto kept = rows.begin();
    for (auto row = rows.begin(); row != rows.end(); ++row) {
      if (row != rows.begin() && !Compare{}(std::prev(kept)->first, row->first)) {
        fold(std::prev(kept)->second, std::move(row->second));
        continue;
      }
      if (kept != row) *kept = std::move(*row);
      ++kept;
    }
    rows.erase(kept, rows.end());
    // Kept for the data's life: without the room the rows needed.
    rows.shrink_to_fit();
    FlatMap out;
    out.entries_ = std::move(rows);
    return out;
  }

  iterator begin() { return entries_.begin(); }
  iterator end() { return entries_.end(); }
  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }
  size_type size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  void clear() { entries_.clear(); }
  void reserve(size_type entries) { entries_.reserve(entries); }

  template <class Q>
  iterator lower_bound(const Q& key) {
    return std::ranges::lower_bound(entries_, key, Compare{}, &value_type::first);
  }
  template <class Q>
  const_iterator lower_bound(const Q& key) const {
    return std::ranges::lower_bound(entries_, key, Compare{}, &value_type::first);
  }
  template <class Q>
  iterator upper_bound(const Q& key) {
    return std::ranges::upper_bound(entries_, key, Compare{}, &value_type::first);
  }
  template <class Q>
  const_iterator upper_bound(const Q& key) const {
    return std::ranges::upper_bound(entries_, key, Compare{}, &value_type::first);
  }
  template <class Q>
  iterator find(const Q& key) {
    const auto at = lower_bound(key);
    return at != end() && !Compare{}(key, at->first) ? at : end();
  }
  template <class Q>
  const_iterator find(const Q& key) const {
    const auto at = lower_bound(key);
    return at != end() && !Compare{}(key, at->first) ? at : end();
  }
  template <class Q>
  bool contains(const Q& key) const {
    return find(key) != end();
  }
  template <class Q>
  size_type count(const Q& key) const {
    return contains(key) ? 1 : 0;
  }
  template <class Q>
  V& at(const Q& key) {
    const auto found = find(key);
    if (found == end()) throw std::out_of_range("FlatMap::at");
    return found->second;
  }
  template <class Q>
  const V& at(const Q& key) const {
    const auto found = find(key);
    if (found == end()) throw std::out_of_range("FlatMap::at");
    return found->second;
  }

  // Adds the key with a value made from `args` unless present.
  template <class... Args>
  std::pair<iterator, bool> try_emplace(K key, Args&&... args) {
    auto at = insertion_point(key);
    if (at != end() && !Compare{}(key, at->first)) return {at, false};
    at = entries_.emplace(at, std::piecewise_construct, std::forward_as_tuple(std::move(key)),
                          std::forward_as_tuple(std::forward<Args>(args)...));
    return {at, true};
  }
  template <class... Args>
  iterator try_emplace(const_iterator /*hint*/, K key, Args&&... args) {
    return try_emplace(std::move(key), std::forward<Args>(args)...).first;
  }
  std::pair<iterator, bool> emplace(K key, V value) {
    return try_emplace(std::move(key), std::move(value));
  }
  std::pair<iterator, bool> insert(value_type entry) {
    return try_emplace(std::move(entry.first), std::move(entry.second));
  }
  std::pair<iterator, bool> insert_or_assign(K key, V value) {
    auto [at, added] = try_emplace(std::move(key));
    at->second = std::move(value);
    return {at, added};
  }
  V& operator[](K key) { return try_emplace(std::move(key)).first->second; }

  iterator erase(const_iterator at) { return entries_.erase(at); }
  // Erases every entry for which `pred(entry)` holds; answers how many.
  template <class Pred>
  size_type erase_if(Pred pred) {
    return std::erase_if(entries_, pred);
  }
  template <class Q>
  size_type erase(const Q& key) {
    const auto found = find(key);
    if (found == end()) return 0;
    entries_.erase(found);
    return 1;
  }

  bool operator==(const FlatMap&) const = default;
  // The same entries in the same order as an ordered map holds.
  template <class C>
  bool operator==(const std::map<K, V, C>& map) const {
    return std::ranges::equal(entries_, map, [](const value_type& entry, const auto& other) {
      return entry.first == other.first && entry.second == other.second;
    });
  }

 private:
  // Where `key` goes: the end when it comes after every key, as when filled in key order.
  iterator insertion_point(const K& key) {
    if (entries_.empty() || Compare{}(entries_.back().first, key)) return end();
    return lower_bound(key);
  }

  std::vector<value_type> entries_;  // ascending key, each key once
};

// Rows of (key, item) in any order, grouped into each key's list of items in row order.
template <class K, class T>
FlatMap<K, std::vector<T>> group_rows(std::vector<std::pair<K, T>>&& rows) {
  sort_rows_by_key<std::less<>>(rows);
  const auto starts_group = [&](std::size_t i) {
    return i == 0 || std::less<>{}(rows[i - 1].first, rows[i].first);
  };
  std::size_t keys = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) keys += starts_group(i) ? 1 : 0;
  FlatMap<K, std::vector<T>> groups;
  groups.reserve(keys);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (starts_group(i)) groups.try_emplace(rows[i].first);  // after every key so far: appended
    std::prev(groups.end())->second.push_back(std::move(rows[i].second));
  }
  return groups;
}

}  // namespace vaz
