#pragma once
// The client's social buttons, kept in the [Socials] section of a character's settings file: the
// Social record and its JSON, the section's lines, reading them back and replacing the section.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/support/expected.hpp"
#include "engine/support/json_read.hpp"
#include "engine/support/json_writer.hpp"

namespace vaz {

inline constexpr std::string_view kSocialsHeader = "[Socials]";
inline constexpr std::size_t kSocialLines = 5;

struct Social {
  uint32_t page = 0;
  uint32_t button = 0;
  std::string name;
  int64_t color = 0;
  std::vector<std::string> lines;  // line 1 first; an entry may be empty (a gap)
  bool operator==(const Social&) const = default;
};

// An object with all five keys (others ignored, a key given twice an error) or an array of the five
// values in order.
Result<Social> read_social(const Json& value);
Result<std::vector<Social>> read_social_list(const Json& value);
void write_json(JsonWriter& w, const Social& social);

struct SocialLines {
  std::vector<std::string> lines;  // "Page{p}Button{b}Name=…" and so on, without line endings
  uint64_t count = 0;              // buttons written
};

// Buttons by page, then button (stable); a button without name and lines is skipped; Name and
// Color always, then each non-empty line k of the first five as Line{k}.
SocialLines write_socials_ini(std::span<const Social> socials);

// Every [Socials] section's buttons, by page, then button.
std::vector<Social> socials_from_text(std::string_view text);

// The file's text with the first [Socials] section's whole body replaced by `lines` (the section
// appended when missing) and the button lines of any later [Socials] section dropped, every other
// line kept in place; one line ending throughout. Read back, the file gives the buttons written.
std::string rewrite_socials_section(std::string_view text, std::span<const std::string> lines);

}  // namespace vaz
