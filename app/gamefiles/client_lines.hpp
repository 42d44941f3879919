#pragma once
// The line and number rules shared by the readers and rewriters of the client's text files.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/support/text.hpp"

namespace vaz {

// The text cut at every LF, one CR dropped from the end of each piece. A text ending with LF gives
// an empty last piece and an empty text one empty piece, so joining the pieces again keeps every
// line, the final line break included. A byte-order mark at the start of the text is no part of the
// first piece, for every reader and rewriter alike; a rewrite puts it back (client_text_form).
std::vector<std::string_view> split_client_lines(std::string_view text);

// Calls `each` with the pieces split_client_lines gives, in order, keeping none of them.
template <class Each>
void for_each_client_line(std::string_view text, Each&& each) {
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  while (true) {
    const auto lf = text.find('\n');
    std::string_view piece = text.substr(0, lf);
    if (piece.ends_with('\r')) piece.remove_suffix(1);
    each(piece);
    if (lf == std::string_view::npos) break;
    text.remove_prefix(lf + 1);
  }
}

// What a rewrite keeps of the text it rewrites besides its lines: the byte-order mark at its start
// (or nothing) and its one line ending, "\r\n" when the text holds a CR LF anywhere, else "\n".
struct ClientTextForm {
  std::string_view byte_order_mark;
  std::string_view ending;
};
ClientTextForm client_text_form(std::string_view text);

// The pieces in the text's form: its byte-order mark first, then the pieces joined by its ending.
std::string join_client_lines(std::span<const std::string> pieces, const ClientTextForm& form);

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

// Every section of that header, in file order.
std::vector<IniSection> find_ini_sections(std::span<const std::string_view> pieces,
                                          std::string_view header);

// For readers: whether a trimmed line opens (true) or closes (false) the named section, or none
// when it is no header at all.
std::optional<bool> section_header_opens(std::string_view trimmed_line, std::string_view header);

// Calls `each` with the pieces for_each_client_line gives that stand inside a section of that
// header (any of them), headers left out.
template <class Each>
void for_each_section_line(std::string_view text, std::string_view header, Each&& each) {
  bool inside = false;
  for_each_client_line(text, [&](std::string_view piece) {
    if (auto opens = section_header_opens(trim_unicode_whitespace(piece), header)) {
      inside = *opens;
    } else if (inside) {
      each(piece);
    }
  });
}

}  // namespace vaz
