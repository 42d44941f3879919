/*
 * Implements the shared line and number rules: texts are cut into pieces by for_each_client_line,
 * a rewrite records the byte-order mark and line ending with client_text_form and restores them
 * with join_client_lines, and INI sections are found by scanning the pieces for a trimmed header.
 * find_ini_sections calls find_ini_section again on the span past each section found, so sections
 * come back in file order and never overlap. The number parsers let through digits only and leave
 * range checks to from_chars.
 */
#include "app/gamefiles/client_lines.hpp"

#include <charconv>

#include "engine/support/text.hpp"

namespace vaz {

namespace {

// The trimmed view's start, measured from text's start, is where the leading white space ends. A
// text of white space only trims to empty, so all of it is dropped.
std::string_view trim_leading_whitespace(std::string_view text) {
  const auto trimmed = trim_unicode_whitespace(text);
  return text.substr(trimmed.empty() ? text.size() : trimmed.data() - text.data());
}

// Parses the whole of `number`: its first `sign` bytes are a "-" (from_chars takes that sign, not a
// "+"), the rest digits only.
template <class T>
std::optional<T> parse_number(std::string_view number, std::size_t sign) {
  const std::string_view digits = number.substr(sign);
  if (digits.empty()) return std::nullopt;
  // Only digits may follow the sign, so a blank, a second sign or an empty remainder is refused
  // before from_chars runs.
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  T value{};
  // from_chars reads the whole `number`, sign included, so a value past T's limits fails with an
  // error, such as "4294967296" for uint32_t.
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  if (error != std::errc() || end != number.data() + number.size()) return std::nullopt;
  return value;
}

}  // namespace

std::vector<std::string_view> split_client_lines(std::string_view text) {
  std::vector<std::string_view> pieces;
  for_each_client_line(text, [&](std::string_view piece) { pieces.push_back(piece); });
  return pieces;
}

// One CR LF anywhere makes the whole text count as CR LF, even where other lines end in a bare LF.
ClientTextForm client_text_form(std::string_view text) {
  return {text.starts_with(kByteOrderMark) ? kByteOrderMark : std::string_view(),
          text.find("\r\n") != std::string_view::npos ? "\r\n" : "\n"};
}

// The ending goes only between pieces, so the empty last piece of a text that ended with a line
// break restores that break: {"a", ""} with "\n" gives "a\n".
std::string join_client_lines(std::span<const std::string> pieces, const ClientTextForm& form) {
  std::string text(form.byte_order_mark);
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (i > 0) text += form.ending;
    text += pieces[i];
  }
  return text;
}

std::optional<uint32_t> parse_plain_u32(std::string_view text) {
  // One leading "+" is dropped, and parse_number gets no sign, so "-1" or "++1" fails the digit
  // check.
  if (text.starts_with('+')) text.remove_prefix(1);
  return parse_number<uint32_t>(text, 0);
}

std::optional<int64_t> parse_plain_i64(std::string_view text) {
  // After a "+" only digits may follow, so "+-1" is refused. A leading "-" goes to from_chars as
  // the sign: "-9223372036854775808" fits, and one less does not.
  if (text.starts_with('+')) return parse_number<int64_t>(text.substr(1), 0);
  return parse_number<int64_t>(text, text.starts_with('-') ? 1 : 0);
}

std::optional<IniSection> find_ini_section(std::span<const std::string_view> pieces,
                                           std::string_view header) {
  for (std::size_t h = 0; h < pieces.size(); ++h) {
    // The header piece must match whole after trimming both ends. The body ends at any piece
    // starting with "[" after leading white space, even a malformed "[x".
    if (!ascii_iequals(trim_unicode_whitespace(pieces[h]), header)) continue;
    std::size_t end = h + 1;
    while (end < pieces.size() && !trim_leading_whitespace(pieces[end]).starts_with('[')) ++end;
    return IniSection{h, end};
  }
  return std::nullopt;
}

std::vector<IniSection> find_ini_sections(std::span<const std::string_view> pieces,
                                          std::string_view header) {
  std::vector<IniSection> sections;
  std::size_t from = 0;
  // body_end is an index into the subspan, so `from` is added to it. Since body_end is at least
  // header + 1, `from` grows on every round and the loop ends.
  while (auto section = find_ini_section(pieces.subspan(from), header)) {
    sections.push_back({from + section->header, from + section->body_end});
    from += section->body_end;
  }
  return sections;
}

std::optional<bool> section_header_opens(std::string_view trimmed_line, std::string_view header) {
  // Any line starting with "[" counts as a header, and only an exact ASCII-case-insensitive match
  // opens. Any other header closes, so for_each_section_line needs just one flag.
  if (!trimmed_line.starts_with('[')) return std::nullopt;
  return ascii_iequals(trimmed_line, header);
}

}  // namespace vaz
