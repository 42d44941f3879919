#include "app/commands/build_files.hpp"

#include "engine/support/format.hpp"
#include "engine/support/text.hpp"

namespace vaz {

namespace {

constexpr std::string_view kInvalidFile = "not a valid build file: ";

std::unexpected<std::string> invalid_file(std::string_view file, std::string_view message) {
  return fail(vaz::format("{}{}: {}", kInvalidFile, file, message));
}

}  // namespace

std::string build_file_text(const BuildInput& build) {
  // The compact answer writer fixes the content; the JSON library only lays it out.
  std::string compact = to_json(build);
  auto json = parse_json(compact);
  return json ? json->dump(2) : compact;
}

Result<BuildInput> parse_build_file(std::string_view text, std::string_view file) {
  // The JSON library would skip a byte-order mark silently; a build file never has one.
  if (text.starts_with(kByteOrderMark)) {
    return invalid_file(file, "syntax error at line 1, column 1: a byte-order mark is not JSON");
  }
  auto json = parse_json_keeping_duplicates(text);
  if (!json) return invalid_file(file, json.error());
  auto build = read_build_input(*json);
  if (!build) return invalid_file(file, build.error());
  return build;
}

}  // namespace vaz
