#pragma once
// Where a value lies in the JSON document being read, so that a failure can name it: `level`,
// `equipment_tiers.HEAD`, `loadouts[0].slots[3]`, or under a command argument `build.level`.
#include <cstddef>
#include <expected>
#include <string>
#include <string_view>

namespace vaz {

// Each place refers to its parent, which lives on the reader's stack for as long as the value
// below it is read; the place is spelled out only when a read fails. Hand a place down, never keep
// one.
class JsonPlace {
 public:
  // The document itself: unnamed (a file), or named as the argument key it came under (`build`).
  JsonPlace() = default;
  explicit JsonPlace(std::string_view name) : key_(name) {}

  JsonPlace member(std::string_view key) const { return JsonPlace(this, key, 0, false); }
  JsonPlace element(std::size_t index) const { return JsonPlace(this, {}, index, true); }

  // "`{place}`: {message}" for a failure of a value below the document; the document's own
  // failures ("missing field `level`") are left as they are, which the caller names already.
  std::string named(std::string_view message) const;
  std::unexpected<std::string> fail(std::string_view message) const;

 private:
  JsonPlace(const JsonPlace* parent, std::string_view key, std::size_t index, bool is_element)
      : parent_(parent), key_(key), index_(index), is_element_(is_element) {}
  void spell(std::string& out) const;

  const JsonPlace* parent_ = nullptr;
  std::string_view key_;
  std::size_t index_ = 0;
  bool is_element_ = false;
};

}  // namespace vaz
