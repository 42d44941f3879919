#pragma once
// A table from names to small values, flat in one vector with open addressing. Resolving builds a
// few per call over thousands of buff lines, where a heap node per name would cost more than the
// work itself. A caller that keeps names' hashes (hash_of) can probe without reading the name
// unless its hash is found. Names are views: the texts must outlive the table.
#include <bit>
#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

namespace vaz {

template <class Value>
class NameTable {
 public:
  explicit NameTable(std::size_t expected) : slots_(std::bit_ceil(expected * 2 + 2)) {}

  static std::size_t hash_of(std::string_view name) { return std::hash<std::string_view>{}(name); }

  // The value under `name`, added as `fresh` when the name is new; `added` tells which.
  Value& find_or_add(std::string_view name, const Value& fresh, bool& added) {
    if ((count_ + 1) * 2 > slots_.size()) grow();
    const std::size_t hash = hash_of(name);
    Slot& slot = slots_[index_of(hash, [&] { return name; })];
    added = !slot.used;
    if (added) {
      slot = {name, hash, fresh, true};
      ++count_;
    }
    return slot.value;
  }

  const Value* find(std::string_view name) const {
    return find_hashed(hash_of(name), [&] { return name; });
  }

  // The value under the name `name_of()` gives, whose hash is `hash`; `name_of` is called only
  // when an entry has that hash.
  template <class NameOf>
  const Value* find_hashed(std::size_t hash, NameOf name_of) const {
    const Slot& slot = slots_[index_of(hash, name_of)];
    return slot.used ? &slot.value : nullptr;
  }

  bool empty() const { return count_ == 0; }

 private:
  struct Slot {
    std::string_view name;
    std::size_t hash = 0;
    Value value{};
    bool used = false;
  };

  // Where the name is, or the free slot where it belongs; at most half the slots are used, so
  // the walk always ends.
  template <class NameOf>
  std::size_t index_of(std::size_t hash, NameOf name_of) const {
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = hash & mask;
    while (slots_[i].used && (slots_[i].hash != hash || slots_[i].name != name_of())) {
      i = (i + 1) & mask;
    }
    return i;
  }

  void grow() {
    std::vector<Slot> old(slots_.size() * 2);
    old.swap(slots_);
    for (const Slot& slot : old) {
      if (slot.used) slots_[index_of(slot.hash, [&] { return slot.name; })] = slot;
    }
  }

  std::vector<Slot> slots_;
  std::size_t count_ = 0;
};

}  // namespace vaz
