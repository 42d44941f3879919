// Exporting the page's build as a shareable file on the Desktop, and importing such a file.
#include "app/commands/build_files.hpp"
#include "app/commands/desktop_export.hpp"
#include "app/commands/path_arg.hpp"
#include "app/dispatch/command_groups.hpp"
#include "app/gamefiles/decoding.hpp"

namespace vaz {

namespace {

constexpr std::string_view kStemFallback = "build";

Reply export_build_command(Args& args) {
  TRY(build, args.get("build", read_build_input));
  return export_to_desktop({build.name, kStemFallback, kBuildFileSuffix}, build_file_text(build));
}

Reply import_build_command(Args& args) {
  TRY(path, path_arg(args, "path"));
  TRY(text, read_strict_text(path));
  return answer(parse_build_file(text, path));
}

constexpr Command kCommands[] = {
    {"export_build", export_build_command},
    {"import_build", import_build_command},
};

}  // namespace

std::span<const Command> build_file_commands() {
  return kCommands;
}

}  // namespace vaz
