#pragma once
// An item's stats: stat text as stored ("STR", "SV FIRE") to value, kept in one block behind an
// eight-byte handle instead of a tree, since an item has a handful of stats and the catalogue has
// tens of thousands of items. The block holds the count, the values, where each stat text ends and
// the texts' characters, in ascending byte order of the texts. It reads like the ordered map it
// replaces: walking it visits (stat, value) pairs in ascending byte order of the stat, and find,
// at, contains, size and comparison behave as the map's do; the stat comes out as a string_view
// into the map (valid while the map lives unchanged).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <map>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "engine/support/index_iterator.hpp"
#include "engine/support/text_list.hpp"

namespace vaz {

class StatMap {
 public:
  using key_type = std::string;
  using mapped_type = int64_t;
  using value_type = std::pair<std::string_view, int64_t>;

  using const_iterator = IndexIterator<StatMap, value_type>;
  using iterator = const_iterator;

  StatMap() = default;
  // As a map built from the list: a key given twice keeps its first value.
  StatMap(std::initializer_list<value_type> entries) {
    for (const auto& [stat, value] : entries) emplace(stat, value);
  }
  // From an ordered map: the same entries in the same order.
  StatMap(const std::map<std::string, int64_t>& map) { assign_sorted(map); }
  StatMap(const StatMap& other) { assign_sorted(other); }
  StatMap(StatMap&& other) noexcept : block_(std::exchange(other.block_, nullptr)) {}
  ~StatMap() { ::operator delete(block_); }

  StatMap& operator=(const StatMap& other) {
    if (this != &other) {
      StatMap copy(other);
      std::swap(block_, copy.block_);
    }
    return *this;
  }
  StatMap& operator=(StatMap&& other) noexcept {
    if (this != &other) {
      ::operator delete(block_);
      block_ = std::exchange(other.block_, nullptr);
    }
    return *this;
  }

  value_type element(size_t i) const { return {stat(i), values()[i]}; }
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, size()}; }
  size_t size() const { return block_ ? header().count : 0; }
  bool empty() const { return block_ == nullptr; }

  const_iterator find(std::string_view stat) const {
    const size_t at = lower_bound(stat);
    return at < size() && this->stat(at) == stat ? const_iterator(this, at) : end();
  }
  bool contains(std::string_view stat) const { return find(stat) != end(); }
  size_t count(std::string_view stat) const { return contains(stat) ? 1 : 0; }
  const int64_t& at(std::string_view stat) const {
    const size_t at = lower_bound(stat);
    if (at == size() || this->stat(at) != stat) throw std::out_of_range("StatMap::at");
    return values()[at];
  }

  // Adds the stat or replaces its value.
  void insert_or_assign(std::string_view stat, int64_t value) { (*this)[stat] = value; }
  // Adds the stat unless present; answers whether it was added.
  bool emplace(std::string_view stat, int64_t value) {
    const size_t at = lower_bound(stat);
    if (at < size() && this->stat(at) == stat) return false;
    insert_at(at, stat, value);
    return true;
  }
  // The stat's value, added as 0 when missing.
  int64_t& operator[](std::string_view stat) {
    const size_t at = lower_bound(stat);
    if (at == size() || this->stat(at) != stat) insert_at(at, stat, 0);
    return const_cast<int64_t*>(values())[at];
  }
  void clear() {
    ::operator delete(block_);
    block_ = nullptr;
  }

  bool operator==(const StatMap& other) const {
    if (size() != other.size()) return false;
    for (size_t i = 0; i < size(); ++i) {
      if (stat(i) != other.stat(i) || values()[i] != other.values()[i]) return false;
    }
    return true;
  }

 private:
  // Eight bytes, so that the values after it stay aligned.
  struct Header {
    uint32_t count;
    uint32_t chars;
  };

  size_t lower_bound(std::string_view stat) const {
    size_t low = 0;
    size_t high = size();
    while (low < high) {
      const size_t mid = low + (high - low) / 2;
      if (this->stat(mid) < stat) {
        low = mid + 1;
      } else {
        high = mid;
      }
    }
    return low;
  }

  // Fills an empty map from entries already in ascending order of their stats, each once, in one
  // block.
  template <class Entries>
  void assign_sorted(const Entries& entries) {
    size_t count = 0;
    size_t chars = 0;
    for (const auto& [stat, value] : entries) {
      ++count;
      chars += std::string_view(stat).size();
    }
    if (count == 0) return;
    if (chars > UINT32_MAX) throw std::length_error("StatMap");
    block_ = ::operator new(sizeof(Header) + count * kEntryBytes + chars);
    *static_cast<Header*>(block_) = {static_cast<uint32_t>(count), static_cast<uint32_t>(chars)};
    auto* out_values = const_cast<int64_t*>(values());
    auto* out_ends = const_cast<uint32_t*>(ends());
    char* out_chars = const_cast<char*>(characters());
    uint32_t end = 0;
    size_t i = 0;
    for (const auto& [stat, value] : entries) {
      const std::string_view text(stat);
      if (!text.empty()) std::memcpy(out_chars + end, text.data(), text.size());
      end += static_cast<uint32_t>(text.size());
      out_values[i] = value;
      out_ends[i] = end;
      ++i;
    }
  }

  // Makes the block again with (stat, value) at position `at`.
  void insert_at(size_t at, std::string_view stat, int64_t value) {
    const size_t count = size();
    const size_t chars = block_ ? header().chars : 0;
    if (chars + stat.size() > UINT32_MAX) throw std::length_error("StatMap");
    const size_t start = at ? ends()[at - 1] : 0;
    const auto new_chars = static_cast<uint32_t>(chars + stat.size());
    void* grown = ::operator new(sizeof(Header) + (count + 1) * kEntryBytes + new_chars);
    *static_cast<Header*>(grown) = {static_cast<uint32_t>(count + 1), new_chars};
    auto* grown_values = reinterpret_cast<int64_t*>(static_cast<char*>(grown) + sizeof(Header));
    auto* grown_ends = reinterpret_cast<uint32_t*>(grown_values + count + 1);
    char* grown_chars = reinterpret_cast<char*>(grown_ends + count + 1);
    for (size_t i = 0, from = 0; i <= count; ++i) {
      if (i == at) {
        grown_values[i] = value;
        grown_ends[i] = static_cast<uint32_t>((i ? grown_ends[i - 1] : 0) + stat.size());
        continue;
      }
      const uint32_t length = ends()[from] - (from ? ends()[from - 1] : 0);
      grown_values[i] = values()[from];
      grown_ends[i] = (i ? grown_ends[i - 1] : 0) + length;
      ++from;
    }
    if (count) {
      std::memcpy(grown_chars, characters(), start);
      std::memcpy(grown_chars + start + stat.size(), characters() + start, chars - start);
    }
    if (!stat.empty()) std::memcpy(grown_chars + start, stat.data(), stat.size());
    ::operator delete(block_);
    block_ = grown;
  }

  static constexpr size_t kEntryBytes = sizeof(int64_t) + sizeof(uint32_t);

  const Header& header() const { return *static_cast<const Header*>(block_); }
  const int64_t* values() const {
    return reinterpret_cast<const int64_t*>(static_cast<const char*>(block_) + sizeof(Header));
  }
  const uint32_t* ends() const { return reinterpret_cast<const uint32_t*>(values() + size()); }
  const char* characters() const { return reinterpret_cast<const char*>(ends() + size()); }
  std::string_view stat(size_t i) const { return packed_text(ends(), characters(), i); }

  void* block_ = nullptr;
};

}  // namespace vaz
