#pragma once
// Build files (.vazbuild.json): the build record alone as indented JSON, shared between players.
#include <string>
#include <string_view>

#include "engine/model/build_input.hpp"
#include "engine/support/expected.hpp"

namespace vaz {

inline constexpr std::string_view kBuildFileSuffix = ".vazbuild.json";

// All 28 keys in declaration order, two-space indentation, no line break after the last brace.
std::string build_file_text(const BuildInput& build);

// The build a file's text holds, or "not a valid build file: {file}: " and the parser's message,
// which names the field it refused by its place in the build (`equipment_tiers.HEAD`).
Result<BuildInput> parse_build_file(std::string_view text, std::string_view file);

}  // namespace vaz
