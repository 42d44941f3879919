#include "app/host/program_restart.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <linux/close_range.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

#include "engine/support/format.hpp"

extern char** environ;

namespace vaz {

namespace {

constexpr const char* kThisProgram = "/proc/self/exe";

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
  close_on_start_beyond_standard();
  ::execve(kThisProgram, arg_list.data(), env_list.data());
  return format("the program cannot be started again: {}", std::strerror(errno));
}

std::optional<std::string> take_environment(const char* name) {
  const char* value = std::getenv(name);
  if (!value) return std::nullopt;
  std::string text = value;
  ::unsetenv(name);
  return text;
}

}  // namespace vaz
