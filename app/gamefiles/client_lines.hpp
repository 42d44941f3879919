#pragma once
// The line and number rules shared by the readers and rewriters of the client's text files.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vaz {

// The text cut at every LF, one CR dropped from the end of each piece. A text ending with LF gives
// an empty last piece and an empty text one empty piece, so joining the pieces again keeps every
// line, the final line break included.
std::vector<std::string_view> split_client_lines(std::string_view text);

// "\r\n" when the text holds a CR LF anywhere, else "\n": a rewritten file uses this one ending.
std::string_view line_ending_of(std::string_view text);

std::string join_client_lines(std::span<const std::string> pieces, std::string_view ending);

// Decimal digits with an optional leading "+", fitting 32 unsigned bits; nothing else (no blanks).
std::optional<uint32_t> parse_plain_u32(std::string_view text);
// Decimal digits with an optional leading "+" or "-", fitting 64 signed bits.
std::optional<int64_t> parse_plain_i64(std::string_view text);

// One section of an INI file as the rewriters see it: the header's piece and the end of its body
// (the first later piece that, without leading white space, starts with "["; or the end).
struct IniSection {
  std::size_t header = 0;
  std::size_t body_end = 0;
};

// The first piece whose trimmed text equals `header` ignoring ASCII case.
std::optional<IniSection> find_ini_section(std::span<const std::string_view> pieces,
                                           std::string_view header);

// For readers: whether a trimmed line opens (true) or closes (false) the named section, or none
// when it is no header at all.
std::optional<bool> section_header_opens(std::string_view trimmed_line, std::string_view header);

}  // namespace vaz
