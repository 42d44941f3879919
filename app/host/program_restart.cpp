#include "app/host/program_restart.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <glib.h>
#include <linux/close_range.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/support/format.hpp"

extern char** environ;

namespace vaz {

namespace {

constexpr const char* kThisProgram = "/proc/self/exe";

// The program's file by its own path, since the kernel names the new start after the file it is
// given: by the link to the running file, every new start would be named "exe". A file replaced
// since the program started (an update) is not the one running: the link starts that one still.
std::string program_file() {
  std::error_code error;
  const std::filesystem::path path = std::filesystem::read_symlink(kThisProgram, error);
  struct stat running = {};
  struct stat named = {};
  if (error || ::stat(kThisProgram, &running) != 0 || ::stat(path.c_str(), &named) != 0 ||
      running.st_dev != named.st_dev || running.st_ino != named.st_ino) {
    return kThisProgram;
  }
  return path.string();
}

// The arguments the program was started with, each ended by a NUL in the kernel's copy.
std::vector<std::string> own_arguments() {
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  std::vector<std::string> args;
  for (std::string arg; std::getline(in, arg, '\0');) args.push_back(arg);
  return args;
}

std::vector<std::string> environment_with(std::string_view name, std::string_view value) {
  const std::string prefix = std::string(name) + "=";
  std::vector<std::string> env;
  for (char** entry = environ; *entry; ++entry) {
    if (!std::string_view(*entry).starts_with(prefix)) env.emplace_back(*entry);
  }
  env.push_back(prefix + std::string(value));
  return env;
}

std::vector<char*> pointers(std::vector<std::string>& texts) {
  std::vector<char*> list;
  for (auto& text : texts) list.push_back(text.data());
  list.push_back(nullptr);
  return list;
}

// Marked rather than closed: until the new start replaces this one, its descriptors still work.
void close_on_start_beyond_standard() {
  if (::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC) == 0) return;
  DIR* folder = ::opendir("/proc/self/fd");
  if (!folder) return;
  const int own = ::dirfd(folder);
  while (const dirent* entry = ::readdir(folder)) {
    const int fd = std::atoi(entry->d_name);
    if (fd > 2 && fd != own) ::fcntl(fd, F_SETFD, ::fcntl(fd, F_GETFD) | FD_CLOEXEC);
  }
  ::closedir(folder);
}

}  // namespace

std::string start_program_again(std::string_view name, std::string_view value) {
  std::vector<std::string> args = own_arguments();
  if (args.empty()) return "the program's own arguments cannot be read";
  std::vector<std::string> env = environment_with(name, value);
  auto arg_list = pointers(args);
  auto env_list = pointers(env);
  const std::string file = program_file();
  close_on_start_beyond_standard();
  ::execve(file.c_str(), arg_list.data(), env_list.data());
  return format("the program cannot be started again: {}", std::strerror(errno));
}

void reap_children_of_previous_start() {
  std::ifstream in(format("/proc/self/task/{}/children", ::getpid()));
  for (GPid child = 0; in >> child;) {
    g_child_watch_add(
        child, [](GPid ended, gint, gpointer) { g_spawn_close_pid(ended); }, nullptr);
  }
}

std::optional<std::string> take_environment(const char* name) {
  const char* value = std::getenv(name);
  if (!value) return std::nullopt;
  std::string text = value;
  ::unsetenv(name);
  return text;
}

}  // namespace vaz
