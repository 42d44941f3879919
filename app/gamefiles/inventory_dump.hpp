#pragma once
// The client's inventory dump ("/outputfile inventory"): UTF-8 text read lossily, one row per
// line, fields separated by TAB. Column 1 is the location, column 2 the item's name as the client
// shows it, column 3 the client's item number; the first line is a header starting "Location".
#include <array>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "engine/support/expected.hpp"

namespace vaz {

// The end of an augment's name in a dump.
inline constexpr std::string_view kExaltationSuffix = " (Exaltation)";

// The columns the planner reads: location, name and item number.
inline constexpr std::size_t kDumpColumnsRead = 3;

// One line's first fields, untrimmed, as views into the dump's text. The fields after them are
// never looked at, so that a line of a million TABs costs no more than a line of three fields.
struct DumpRow {
  std::array<std::string_view, kDumpColumnsRead> fields;
  std::size_t count = 0;  // how many of `fields` the line has, 1 to kDumpColumnsRead
};

// Calls `each` with every line in order (cut at LF, a CR before it dropped, a byte-order mark at
// the start no part of the first line), the line's own text and the rows already seen kept nowhere.
// Callers skip rows with too few fields themselves.
void for_each_dump_row(std::string_view text, const std::function<void(const DumpRow&)>& each);

// The whole dump, decoded lossily; only a failed read is an error.
Result<std::string> read_inventory_dump(const std::filesystem::path& path);

}  // namespace vaz
