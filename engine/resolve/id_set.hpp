#pragma once
// A set of spell ids probed once per buff line member, where nearly every probe misses: a bit for
// each id's low bits answers most probes at once, and only the rest search the ids.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vaz {

class IdSet {
 public:
  // `ids` ascending, as an ordered set or map walks them.
  template <class Ids>
  explicit IdSet(const Ids& ids) : ids_(ids.begin(), ids.end()), bits_(kWords) {
    for (const int64_t id : ids_) bits_[slot(id) / 64] |= uint64_t{1} << (slot(id) % 64);
  }

  bool contains(int64_t id) const {
    if ((bits_[slot(id) / 64] >> (slot(id) % 64) & 1) == 0) return false;
    return std::ranges::binary_search(ids_, id);
  }

 private:
  static constexpr std::size_t kSlots = std::size_t{1} << 16;
  static constexpr std::size_t kWords = kSlots / 64;
  static std::size_t slot(int64_t id) { return static_cast<uint64_t>(id) % kSlots; }

  std::vector<int64_t> ids_;  // ascending
  std::vector<uint64_t> bits_;
};

}  // namespace vaz
