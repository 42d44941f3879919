#include "app/gamefiles/client_write.hpp"

#include <system_error>

#include "app/platform/file_replace.hpp"
#include "engine/support/format.hpp"

namespace vaz {

namespace {

constexpr std::string_view kBackupExtension = "ini.bak";

// The file that a write replaces (a link's target), or the refusal when it is no regular file.
// `exists` tells whether there is anything to back up.
struct WriteTarget {
  std::filesystem::path path;
  bool exists = false;
};

Result<WriteTarget> regular_write_target(const std::filesystem::path& target) {
  std::error_code error;
  const auto status = std::filesystem::status(target, error);
  if (status.type() == std::filesystem::file_type::not_found) return WriteTarget{target, false};
  if (error) return fail(error.message());
  if (status.type() != std::filesystem::file_type::regular) {
    return fail(vaz::format("{} is not a regular file; nothing was written", target.string()));
  }
  auto resolved = std::filesystem::is_symlink(target, error)
                      ? std::filesystem::canonical(target, error)
                      : target;
  if (error) return fail(error.message());
  return WriteTarget{std::move(resolved), true};
}

Result<std::filesystem::path> copy_to_backup(const std::filesystem::path& file) {
  auto backup = backup_path_of(file);
  std::error_code error;
  std::filesystem::copy_file(file, backup, std::filesystem::copy_options::overwrite_existing,
                             error);
  if (error) return fail(error.message());
  return backup;
}

}  // namespace

std::filesystem::path backup_path_of(const std::filesystem::path& file) {
  std::string name = file.filename().string();
  const auto dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0) {
    name += '.';
  } else {
    name.erase(dot + 1);
  }
  name += kBackupExtension;
  auto backup = file;
  backup.replace_filename(name);
  return backup;
}

std::optional<std::filesystem::path> backup_game_file(const std::filesystem::path& file) {
  auto backup = copy_to_backup(file);
  if (!backup) return std::nullopt;
  return *backup;
}

std::string one_line(std::string_view text) {
  std::string line(text);
  for (char& c : line) {
    if (c == '\r' || c == '\n' || c == '\0') c = ' ';
  }
  return line;
}

Result<std::optional<std::filesystem::path>> write_client_file(const std::filesystem::path& target,
                                                               std::string_view text) {
  TRY(file, regular_write_target(target));
  std::optional<std::filesystem::path> backup;
  if (file.exists) {
    auto copied = copy_to_backup(file.path);
    if (!copied) {
      return fail(vaz::format("could not back up {} ({}); nothing was written", target.string(),
                              copied.error()));
    }
    backup = *copied;
  }
  TRY_VOID(write_file_replacing(file.path, text));
  return backup;
}

Result<void> write_export_file(const std::filesystem::path& target, std::string_view text) {
  TRY(file, regular_write_target(target));
  return write_file_replacing(file.path, text);
}

}  // namespace vaz
