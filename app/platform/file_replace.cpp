#include "app/platform/file_replace.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <system_error>

#include "engine/support/format.hpp"
#include "engine/support/text.hpp"

namespace vaz {

namespace {

std::unexpected<std::string> system_error(int code) {
  return fail(std::generic_category().message(code));
}

}  // namespace

Result<std::pair<int, std::filesystem::path>> create_temporary_beside(
    const std::filesystem::path& target) {
  std::random_device random;
  constexpr int kAttempts = 16;
  int last_error = EEXIST;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    auto name = target;
    name.replace_filename(vaz::format(".{}.{:08x}.tmp", target.filename().string(), random()));
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) return std::pair{fd, name};
    last_error = errno;
    if (last_error != EEXIST) break;
  }
  return system_error(last_error);
}

namespace {

Result<void> write_all(int fd, std::string_view content) {
  while (!content.empty()) {
    const ssize_t written = ::write(fd, content.data(), content.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return system_error(errno);
    }
    content.remove_prefix(static_cast<size_t>(written));
  }
  if (::fsync(fd) != 0) return system_error(errno);
  return {};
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

Result<void> write_file_replacing(const std::filesystem::path& target, std::string_view content) {
  TRY(created, create_temporary_beside(target));
  auto [fd, temporary] = std::move(created);
  auto written = write_all(fd, content);
  if (::close(fd) != 0 && written) written = system_error(errno);
  if (written && ::rename(temporary.c_str(), target.c_str()) != 0) written = system_error(errno);
  if (!written) ::unlink(temporary.c_str());
  return written;
}

Result<std::string> read_file_bytes(const std::filesystem::path& path) {
  if (path.native().find('\0') != std::string::npos)
    return fail("the path contains a NUL character");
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
