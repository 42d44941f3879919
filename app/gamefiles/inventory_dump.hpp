#pragma once
// The client's inventory dump ("/outputfile inventory"): UTF-8 text read lossily, one row per
// line, fields separated by TAB. Column 1 is the location, column 2 the item's name as the client
// shows it, column 3 the client's item number; the first line is a header starting "Location".
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/support/expected.hpp"

namespace vaz {

// The end of an augment's name in a dump.
inline constexpr std::string_view kExaltationSuffix = " (Exaltation)";

// The row's fields, untrimmed, as views into the dump's text.
using DumpRow = std::vector<std::string_view>;

// Every line (cut at LF, a CR before it dropped) cut at every TAB. Callers skip rows with too few
// fields themselves.
std::vector<DumpRow> dump_rows(std::string_view text);

// The whole dump, decoded lossily; only a failed read is an error.
Result<std::string> read_inventory_dump(const std::filesystem::path& path);

}  // namespace vaz
