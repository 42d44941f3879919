/*
 * Builds a wiki link by appending the page name to the base address one byte at a time. Blanks
 * become underscores, and the bytes needs_escape picks out are percent-encoded.
 */
#include "app/commands/wiki_link.hpp"

#include <array>

namespace vaz {

namespace {

bool needs_escape(unsigned char c) {
  return c < 0x20 || c == 0x7F || c == '%' || c == '?' || c == '#' || c == '"';
}

void append_percent_encoded(std::string& out, unsigned char c) {
  constexpr std::array<char, 16> kHex{'0', '1', '2', '3', '4', '5', '6', '7',
                                      '8', '9', 'A', 'B', 'C', 'D', 'E', 'F'};
  out += '%';
  // The high nibble comes first: '#' (0x23) becomes %23.
  out += kHex[c >> 4];
  out += kHex[c & 0xF];
}

}  // namespace

std::string wiki_page_url(std::string_view page_name) {
  std::string out(kWikiBaseAddress);
  for (char ch : page_name) {
    // Bytes of 0x80 and above pass through unchanged, so UTF-8 names keep their bytes.
    const auto c = static_cast<unsigned char>(ch);
    if (c == ' ') {
      out += '_';
    } else if (needs_escape(c)) {
      append_percent_encoded(out, c);
    } else {
      out += ch;
    }
  }
  return out;
}

}  // namespace vaz
