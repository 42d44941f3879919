#pragma once
// Links to pages of the community wiki that the game data comes from.
#include <string>
#include <string_view>

namespace vaz {

// The wiki's base address; page names follow it directly.
inline constexpr std::string_view kWikiBaseAddress = "https://wiki.vaz.example/";

// The base address followed by the page name with every blank turned into "_". The characters
// that would end or change the page part of the address ("%", "?", "#", '"') and control
// characters are percent-encoded, so that no page name can make the link point elsewhere.
std::string wiki_page_url(std::string_view page_name);

}  // namespace vaz
