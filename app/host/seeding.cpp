#include "app/host/seeding.hpp"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "app/host/program_folders.hpp"
#include "app/platform/folders.hpp"
#include "app/platform/temporary_file.hpp"
#include "engine/support/expected.hpp"
#include "engine/support/format.hpp"

namespace vaz {

namespace fs = std::filesystem;

namespace {

constexpr std::uintmax_t kMegabyte = 1'048'576;

std::string system_error(std::string_view what, const fs::path& path) {
  return format("{} {}: {}", what, path.string(), std::strerror(errno));
}

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }

 private:
  int fd_;
};

Result<std::uintmax_t> copy_bytes(int from, int to, const fs::path& source, const fs::path& temp) {
  std::uintmax_t total = 0;
  char buffer[1 << 16];
  for (;;) {
    const ssize_t got = ::read(from, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return fail(system_error("cannot read", source));
    if (got == 0) return total;
    for (ssize_t done = 0; done < got;) {
      const ssize_t put = ::write(to, buffer + done, size_t(got - done));
      if (put < 0 && errno == EINTR) continue;
      if (put < 0) return fail(system_error("cannot write", temp));
      done += put;
    }
    total += std::uintmax_t(got);
  }
}

// Writes a temporary file beside the target, then renames it into place, so an interrupted copy
// never leaves a partial wiki.db that would be kept forever (its temporary file goes with the next
// copy).
Result<std::uintmax_t> copy_atomically(const fs::path& source, const fs::path& target) {
  Fd in(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
  if (in.get() < 0) return fail(system_error("cannot open", source));
  // Created with the final mode of a new file, so the process umask is never touched while other
  // threads may be creating files.
  auto created = TemporaryFile::beside(target);
  if (!created) {
    return fail(
        format("cannot create a file in {}: {}", target.parent_path().string(), created.error()));
  }
  TRY(copied, copy_bytes(in.get(), created->fd(), source, created->path()));
  if (auto finished = created->finish(); !finished) {
    return fail(format("cannot write {}: {}", created->path().string(), finished.error()));
  }
  // Never replaces what is there.
  if (auto placed = created->place_as_new_target(); !placed) {
    return fail(format("cannot create {}: {}", target.string(), placed.error()));
  }
  return copied;
}

bool something_at(const fs::path& path) {
  std::error_code ec;
  const auto status = fs::symlink_status(path, ec);
  // A path that cannot even be examined is treated as taken: seeding never guesses.
  if (ec && status.type() != fs::file_type::not_found) return true;
  return fs::exists(status);
}

}  // namespace

std::string seeded_message(std::uintmax_t bytes, const fs::path& target) {
  return format("seeded wiki.db ({} MB) -> {}", bytes / kMegabyte, target.string());
}

std::optional<std::string> seed_wiki_db(const std::optional<fs::path>& resource_dir) {
  const auto data_dir = local_app_data_dir();
  if (!data_dir) return std::nullopt;
  const fs::path target = *data_dir / kDataFolderName / "wiki.db";
  if (something_at(target)) return std::nullopt;
  if (!resource_dir) return std::nullopt;
  const fs::path source = *resource_dir / "wiki.db";
  std::error_code ec;
  if (!fs::exists(source, ec)) return std::nullopt;
  fs::create_directories(target.parent_path(), ec);  // a failure shows in the copy's message
  auto copied = copy_atomically(source, target);
  if (!copied) return format("could not seed wiki.db: {}", copied.error());
  return seeded_message(*copied, target);
}

void seed_wiki_db_at_start() {
  if (auto line = seed_wiki_db(program_folder(ProgramFolder::Resources))) {
    std::fputs((*line + "\n").c_str(), stderr);
  }
}

}  // namespace vaz
