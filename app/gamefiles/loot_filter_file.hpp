#pragma once
// The client's loot-filter files (LF_<Char>_<city>.ini in userdata): a header line, then one line
// per item, "item id^filter code^icon id^name", the name possibly holding "^" itself.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/support/expected.hpp"
#include "engine/support/json_read.hpp"
#include "engine/support/json_writer.hpp"

namespace vaz {

inline constexpr std::string_view kLootFilterHeader = "#ITEM_ID^FILTER_ID^ICON_ID^ITEM_NAME";

struct LfEntry {
  int64_t item_id = 0;
  int64_t filter_id = 0;  // the page labels 1 to 4; any code is kept and written back
  int64_t icon_id = 0;    // 0: the client has none
  std::string name;       // as in the file, tier suffix included
  std::string base_name;  // without the tier suffix
  uint32_t tier = 0;
  std::optional<int64_t> pageid;  // the game-data item of the name, when read

  bool operator==(const LfEntry&) const = default;
};
void write_json(JsonWriter& w, const LfEntry& entry);
// item_id, filter_id, icon_id and name are required; base_name, tier and pageid may be left out.
Result<LfEntry> read_lf_entry(const Json& value);
Result<std::vector<LfEntry>> read_lf_entries(const Json& value);

// Lines that are empty, comments (the header among them) or carry no readable item id are skipped;
// a filter code or icon that does not read is 0.
std::vector<LfEntry> parse_lf_file(std::string_view text);

// The header and one line per entry in the order given, every line ending with LF. A name's CR, LF
// and NUL become blanks, so no entry can spill onto a line of its own.
std::string lf_file_text(std::span<const LfEntry> entries);

struct LfOwner {
  std::string duvazezoz;
  std::string city;
};

// "LF_" or "lf_", the character, "_", the city (further underscores included), with one ".ini" or
// ".INI" at the end removed first; none when a part is missing or empty.
std::optional<LfOwner> parse_lf_file_name(std::string_view name);

// The file name a character and city are written to, from their ASCII letters and digits; none
// when either keeps none.
std::optional<std::string> lf_file_name(std::string_view duvazezoz, std::string_view city);

// The text's ASCII letters and digits, in order.
std::string keep_ascii_alnum(std::string_view text);

}  // namespace vaz
