/*
 * Joins relative user paths to the working folder, and picks a folder's remembered spelling by
 * checking with stat that the normalized spelling still reaches the same device and inode.
 */
#include "app/platform/absolute_path.hpp"

#include <sys/stat.h>

#include <filesystem>
#include <system_error>

#include "engine/support/format.hpp"

namespace vaz {

namespace {

// Whether both paths lead to one folder.
bool same_folder(const std::filesystem::path& a, const std::filesystem::path& b) {
  struct stat one {};
  struct stat other {};
  return ::stat(a.c_str(), &one) == 0 && ::stat(b.c_str(), &other) == 0 &&
         one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

}  // namespace

Result<std::string> absolute_path(std::string_view path) {
  // Example: "games/x" in working folder "/home/u" gives "/home/u/games/x"; "/a/../b" returns
  // unchanged.
  if (path.empty() || path.front() == '/') return std::string(path);
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::current_path(error);
  if (error) {
    return fail(vaz::format(
        "{} is a relative path, and the working folder it is taken against cannot be found ({})",
        path, error.message()));
  }
  return (folder / std::filesystem::path(path)).native();
}

std::string plain_folder_path(const std::filesystem::path& folder) {
  auto plain = folder.lexically_normal();
  // Normalizing "/a/b/" leaves an empty filename, so its parent "/a/b" is taken; "/" has no
  // relative path and stays.
  if (plain.has_relative_path() && !plain.has_filename()) plain = plain.parent_path();
  // A stat failure on either counts as a mismatch and falls through to canonical.
  if (same_folder(plain, folder)) return plain.native();
  std::error_code error;
  auto real = std::filesystem::canonical(folder, error);
  return error ? folder.native() : real.native();
}

}  // namespace vaz
