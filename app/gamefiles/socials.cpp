/*
 * Reads and writes the client's social buttons: Social records to and from JSON, the [Socials]
 * lines a save writes, the buttons read back from a settings file, and the file with its section
 * replaced. Reading sends each section line through button_line_of into a draft per (page,
 * button), which finish_lines and a blank check turn into records in key order. Writing sorts the
 * records, skips blank ones and emits Name, Color and non-empty Line entries.
 * rewrite_socials_section drops later-section lines by the same button_line_of rule the reader
 * uses.
 */
#include "app/gamefiles/socials.hpp"

#include <algorithm>
#include <map>
#include <optional>

#include "app/gamefiles/client_lines.hpp"
#include "app/gamefiles/client_write.hpp"
#include "engine/support/format.hpp"
#include "engine/support/text.hpp"

namespace vaz {

namespace {

constexpr std::string_view kPagePrefix = "Page";
constexpr std::string_view kButtonMark = "Button";
// The order here is the array order read_social expects and the index read_social_field switches
// on: 0 page, 1 button, 2 name, 3 color, and any other index lines.
constexpr std::array<std::string_view, 5> kSocialFields = {"page", "button", "name", "color",
                                                           "lines"};

// One button's fields while its lines are read; a later Name, Color or Line{k} line of the same
// key overwrites the earlier value.
struct ButtonDraft {
  std::string name;
  int64_t color = 0;
  std::map<uint32_t, std::string> lines;  // line number → text, as seen
};

using ButtonKey = std::pair<uint32_t, uint32_t>;

Result<void> read_social_field(Social& social, std::size_t field, const Json& value) {
  switch (field) {
    case 0: {
      TRY(page, read_u32(value));
      social.page = page;
      return {};
    }
    case 1: {
      TRY(button, read_u32(value));
      social.button = button;
      return {};
    }
    case 2: {
      TRY(name, read_text(value));
      social.name = std::move(name);
      return {};
    }
    case 3: {
      TRY(color, read_i64(value));
      social.color = color;
      return {};
    }
    // Index 4 (lines); read_social only passes indices below kSocialFields.size().
    default: {
      TRY(lines, read_list(value, [](const Json& e) { return read_text(e); }));
      social.lines = std::move(lines);
      return {};
    }
  }
}

// "Page{p}Button{b}{field}": the button and the field, or none.
std::optional<std::pair<ButtonKey, std::string_view>> split_button_key(std::string_view key) {
  // "Page" and "Button" match only in this case. Example: "Page2Button10Name" leaves
  // "2Button10Name", mark 1, page 2, then "10Name" gives button 10 and field "Name".
  if (!key.starts_with(kPagePrefix)) return std::nullopt;
  key.remove_prefix(kPagePrefix.size());
  const auto mark = key.find(kButtonMark);
  if (mark == std::string_view::npos) return std::nullopt;
  const auto page = parse_plain_u32(key.substr(0, mark));
  key.remove_prefix(mark + kButtonMark.size());
  // Digits are taken greedily, so the field is whatever follows the last digit:
  // "Page1Button12Line3" is button 12, field "Line3".
  std::size_t digits = 0;
  while (digits < key.size() && key[digits] >= '0' && key[digits] <= '9') ++digits;
  // No digits after "Button" means no button, and the line is not one of a button.
  const auto button = digits > 0 ? parse_plain_u32(key.substr(0, digits)) : std::nullopt;
  if (!page || !button) return std::nullopt;
  return std::pair{ButtonKey{*page, *button}, key.substr(digits)};
}

struct ButtonLine {
  ButtonKey button;
  std::string_view field;
  std::string_view value;
};

// A line of a button as the reader takes it and a rewrite of a later section drops it: a key
// (before the first "=", trimmed) "Page{p}Button{b}{field}".
std::optional<ButtonLine> button_line_of(std::string_view piece) {
  const auto line = trim_unicode_whitespace(piece);
  const auto equals = line.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  // Only the key is trimmed on its own; the value is what follows the first "=", so blanks after
  // "=" stay in a name or line text.
  const auto split = split_button_key(trim_unicode_whitespace(line.substr(0, equals)));
  if (!split) return std::nullopt;
  return ButtonLine{split->first, split->second, line.substr(equals + 1)};
}

void read_button_line(const ButtonLine& line, std::map<ButtonKey, ButtonDraft>& buttons) {
  auto& button = buttons[line.button];
  const std::string_view field = line.field;
  const std::string_view value = line.value;
  if (ascii_iequals(field, "Name")) {
    button.name = std::string(value);
  } else if (ascii_iequals(field, "Color")) {
    // A color that does not parse reads as 0.
    button.color = parse_plain_i64(trim_unicode_whitespace(value)).value_or(0);
  } else if (field.starts_with("Line") || field.starts_with("line")) {
    if (auto k = parse_plain_u32(field.substr(4))) button.lines[*k] = std::string(value);
  }
}

// Lines 1 to the highest number seen, trailing empty ones dropped, then the first five; worked out
// from the lines seen, without an entry for every number up to the highest.
std::vector<std::string> finish_lines(const std::map<uint32_t, std::string>& seen) {
  std::vector<std::string> lines;
  if (seen.empty() || seen.rbegin()->first == 0) return lines;
  // Example: seen {2:"hi", 9:"x"} gives ["", "hi", "", "", ""]; text at 9 keeps the trailing
  // empties. Were 9 empty, they would go, leaving ["", "hi"].
  for (uint32_t k = 1; k <= kSocialLines && k <= seen.rbegin()->first; ++k) {
    auto hit = seen.find(k);
    lines.push_back(hit == seen.end() ? std::string() : hit->second);
  }
  const bool text_beyond = std::any_of(seen.upper_bound(kSocialLines), seen.end(),
                                       [](const auto& line) { return !line.second.empty(); });
  if (!text_beyond) {
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
  }
  return lines;
}

// Color does not count: a button with a color but no name or text is blank.
bool is_blank_button(const Social& social) {
  return social.name.empty() && std::all_of(social.lines.begin(), social.lines.end(),
                                            [](const std::string& line) { return line.empty(); });
}

}  // namespace

Result<Social> read_social(const Json& value) {
  Social social;
  if (value.is_array()) {
    // The array form must hold exactly the five values, in kSocialFields order.
    if (value.size() != kSocialFields.size()) {
      return fail(
          vaz::format("invalid length {}, expected struct Social with 5 elements", value.size()));
    }
    for (std::size_t i = 0; i < kSocialFields.size(); ++i) {
      TRY_VOID(read_social_field(social, i, value[i]));
    }
    return social;
  }
  if (!value.is_object()) return invalid_type(value, "struct Social");
  std::array<bool, kSocialFields.size()> seen{};
  for (const auto& [key, member] : value.items()) {
    const auto field = std::find(kSocialFields.begin(), kSocialFields.end(), key);
    // Keys not in kSocialFields are ignored.
    if (field == kSocialFields.end()) continue;
    const auto index = static_cast<std::size_t>(field - kSocialFields.begin());
    if (seen[index]) return fail(vaz::format("duplicate field `{}`", key));
    seen[index] = true;
    TRY_VOID(read_social_field(social, index, member));
  }
  for (std::size_t i = 0; i < kSocialFields.size(); ++i) {
    if (!seen[i]) return fail(vaz::format("missing field `{}`", kSocialFields[i]));
  }
  return social;
}

Result<std::vector<Social>> read_social_list(const Json& value) {
  return read_list(value, read_social);
}

void write_json(JsonWriter& w, const Social& social) {
  w.begin_object();
  field(w, "page", social.page);
  field(w, "button", social.button);
  field(w, "name", social.name);
  field(w, "color", social.color);
  field(w, "lines", social.lines);
  w.end_object();
}

SocialLines write_socials_ini(std::span<const Social> socials) {
  std::vector<const Social*> ordered;
  for (const auto& social : socials) ordered.push_back(&social);
  // Stable, so records sharing a page and button are written in input order; read back, the later
  // one's lines overwrite the earlier's.
  std::stable_sort(ordered.begin(), ordered.end(), [](const Social* a, const Social* b) {
    return ButtonKey{a->page, a->button} < ButtonKey{b->page, b->button};
  });
  SocialLines out;
  for (const Social* social : ordered) {
    if (is_blank_button(*social)) continue;
    const auto prefix = vaz::format("Page{}Button{}", social->page, social->button);
    out.lines.push_back(vaz::format("{}Name={}", prefix, one_line(social->name)));
    out.lines.push_back(vaz::format("{}Color={}", prefix, social->color));
    // Only the first kSocialLines entries; empty ones are left out and read back as gaps.
    for (std::size_t k = 1; k <= kSocialLines && k <= social->lines.size(); ++k) {
      const auto& line = social->lines[k - 1];
      if (!line.empty()) out.lines.push_back(vaz::format("{}Line{}={}", prefix, k, one_line(line)));
    }
    // Counts buttons written, not lines.
    ++out.count;
  }
  return out;
}

std::vector<Social> socials_from_text(std::string_view text) {
  std::map<ButtonKey, ButtonDraft> buttons;
  for_each_section_line(text, kSocialsHeader, [&](std::string_view piece) {
    if (auto line = button_line_of(piece)) read_button_line(*line, buttons);
  });
  std::vector<Social> socials;
  for (auto& [key, draft] : buttons) {
    Social social{key.first, key.second, std::move(draft.name), draft.color,
                  finish_lines(draft.lines)};
    // A button whose lines gave only a color, or empty text, is not returned.
    if (social.name.empty() && social.lines.empty()) continue;
    socials.push_back(std::move(social));
  }
  return socials;
}

std::string rewrite_socials_section(std::string_view text, std::span<const std::string> lines) {
  const auto pieces = split_client_lines(text);
  const auto sections = find_ini_sections(pieces, kSocialsHeader);
  std::vector<std::string> out;
  // Without a section, every line is kept and the header and lines are appended after them.
  if (sections.empty()) {
    out.assign(pieces.begin(), pieces.end());
    out.emplace_back(kSocialsHeader);
    out.insert(out.end(), lines.begin(), lines.end());
    return join_client_lines(out, client_text_form(text));
  }
  // The first section's body gives way to the lines whole. A later section of the same name (a
  // fragment pasted in by hand) loses the lines the reader takes as buttons, so the file reads as
  // what was written; its other lines stay.
  out.assign(pieces.begin(), pieces.begin() + sections.front().header + 1);
  out.insert(out.end(), lines.begin(), lines.end());
  // For each later section, the lines from the end of the previous body through this header are
  // copied unchanged before the body is filtered.
  for (std::size_t s = 1; s < sections.size(); ++s) {
    out.insert(out.end(), pieces.begin() + sections[s - 1].body_end,
               pieces.begin() + sections[s].header + 1);
    for (std::size_t i = sections[s].header + 1; i < sections[s].body_end; ++i) {
      if (!button_line_of(pieces[i])) out.emplace_back(pieces[i]);
    }
  }
  // Everything after the last section's body is copied as it stands.
  out.insert(out.end(), pieces.begin() + sections.back().body_end, pieces.end());
  return join_client_lines(out, client_text_form(text));
}

}  // namespace vaz
