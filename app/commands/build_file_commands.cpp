// Exporting the page's build as a shareable file on the Desktop, and importing such a file.
#include <system_error>

#include "app/commands/build_files.hpp"
#include "app/dispatch/command_groups.hpp"
#include "app/platform/desktop.hpp"
#include "app/platform/file_replace.hpp"

namespace vaz {

namespace {

constexpr std::string_view kStemFallback = "build";

Result<std::filesystem::path> export_build_file(const BuildInput& build) {
  const auto folder = exports_dir();
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) return fail(error.message());
  auto path =
      folder / (export_file_stem(build.name, kStemFallback) + std::string(kBuildFileSuffix));
  TRY_VOID(write_file_replacing(path, build_file_text(build)));
  return path;
}

Reply export_build_command(Args& args) {
  TRY(build, args.get("build", read_build_input));
  TRY(path, export_build_file(build));
  reveal_in_explorer(path);
  return answer(path.string());
}

Reply import_build_command(Args& args) {
  TRY(path, args.text("path"));
  TRY(text, read_utf8_file(path));
  return answer(parse_build_file(text));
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
