#include "app/platform/file_replace.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "app/platform/nul_path.hpp"
#include "app/platform/temporary_file.hpp"
#include "engine/support/format.hpp"
#include "engine/support/text.hpp"

namespace vaz {

namespace {

constexpr mode_t kPermissionBits = S_IRWXU | S_IRWXG | S_IRWXO;

std::unexpected<std::string> system_error(int code) {
  return fail(std::generic_category().message(code));
}

// The file a link at `target` names, which a write replaces so that the link stays.
Result<std::filesystem::path> linked_file(const std::filesystem::path& target) {
  std::error_code error;
  if (!std::filesystem::is_symlink(target, error)) return target;
  auto file = std::filesystem::canonical(target, error);
  if (error) return fail(error.message());
  return file;
}

std::unexpected<std::string> too_large() {
  return fail(vaz::format("the file is larger than {} MiB", kMaxReadFileBytes >> 20));
}

// Reads an open file to its end, refusing anything but a regular file and stopping past the size
// limit, also for a file that grows while it is read.
Result<std::string> read_regular_file(int fd) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return system_error(errno);
  if (!S_ISREG(info.st_mode)) return fail("the path does not name a regular file");
  if (static_cast<uintmax_t>(info.st_size) > kMaxReadFileBytes) return too_large();
  std::string bytes;
  char buffer[1 << 16];
  while (true) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return system_error(errno);
    if (got == 0) return bytes;
    if (bytes.size() + static_cast<size_t>(got) > kMaxReadFileBytes) return too_large();
    bytes.append(buffer, static_cast<size_t>(got));
  }
}

}  // namespace

Result<FileToReplace> file_to_replace(const std::filesystem::path& target, size_t size,
                                      Replacing rule) {
  if (has_nul(target.native())) return fail(std::string(kPathHasNul));
  if (size > kMaxReadFileBytes) {
    return fail(
        vaz::format("{} would be larger than {} MiB", target.string(), kMaxReadFileBytes >> 20));
  }
  struct stat info {};
  const bool follow = rule == Replacing::users_file;
  if ((follow ? ::stat(target.c_str(), &info) : ::lstat(target.c_str(), &info)) != 0) {
    if (errno == ENOENT) return FileToReplace{target, std::nullopt};
    return system_error(errno);
  }
  if (!follow && S_ISLNK(info.st_mode)) return FileToReplace{target, std::nullopt};
  if (!S_ISREG(info.st_mode)) {
    return fail(vaz::format("{} is not a regular file", target.string()));
  }
  const mode_t mode = info.st_mode & kPermissionBits;
  if (!follow) return FileToReplace{target, mode};
  TRY(file, linked_file(target));
  // The rename would replace a file the user may not write; what the user may not write stays.
  if (::faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) != 0) {
    return fail(vaz::format("could not write {} ({})", target.string(),
                            std::generic_category().message(errno)));
  }
  return FileToReplace{std::move(file), mode};
}

Result<void> replace_file(const FileToReplace& file, std::string_view content) {
  TRY(temporary, TemporaryFile::beside(file.path, file.mode));
  TRY_VOID(temporary.write(content));
  TRY_VOID(temporary.finish());
  return temporary.rename_over_target();
}

std::unexpected<std::string> nothing_written(std::string_view cause) {
  return fail(vaz::format("{}; nothing was written", cause));
}

Result<void> write_file_replacing(const std::filesystem::path& target, std::string_view content) {
  auto file = file_to_replace(target, content.size());
  if (!file) return nothing_written(file.error());
  return replace_file(*file, content);
}

Result<std::string> read_file_bytes(const std::filesystem::path& path) {
  if (has_nul(path.native())) return fail(std::string(kPathHasNul));
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return system_error(errno);
  auto bytes = read_regular_file(fd);
  ::close(fd);
  return bytes;
}

Result<std::string> read_utf8_file(const std::filesystem::path& path) {
  TRY(bytes, read_file_bytes(path));
  if (!is_valid_utf8(bytes)) return fail(std::string(kNotUtf8));
  return bytes;
}

}  // namespace vaz
