/*
 * Derives a character name from an inventory dump's file name by stripping suffixes from the last
 * path component and keeping the text before the first underscore.
 */
#include "app/gamefiles/dump_name.hpp"

#include <filesystem>

#include "app/gamefiles/decoding.hpp"
#include "engine/support/text.hpp"

namespace vaz {

namespace {

void remove_every_trailing(std::string_view& text, std::string_view suffix) {
  while (text.ends_with(suffix)) text.remove_suffix(suffix.size());
}

}  // namespace

std::optional<std::string> duvazezoz_from_dump_name(std::string_view name_or_path) {
  // A path ending in a separator has an empty filename, and "." and ".." name no file, so these
  // give none.
  const auto last = std::filesystem::path(name_or_path).filename().string();
  if (last.empty() || last == "." || last == "..") return std::nullopt;
  const std::string name = lossy_utf8(last);
  std::string_view rest = name;
  if (rest.ends_with(".txt")) rest.remove_suffix(4);
  remove_every_trailing(rest, "-Inventory");
  remove_every_trailing(rest, "-inventory");
  // With no "_", find gives npos and substr keeps all of the rest: "Bob-Inventory.txt" gives
  // "Bob".
  rest = trim_unicode_whitespace(rest.substr(0, rest.find('_')));
  if (rest.empty()) return std::nullopt;
  return std::string(rest);
}

}  // namespace vaz
