#pragma once
// Files laid out as the game client keeps them, with the modification times the listings sort by.
#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

namespace vaz::testing {

inline void set_mtime(const std::filesystem::path& path, int64_t seconds) {
  const struct timespec times[2] = {{static_cast<time_t>(seconds), 0},
                                    {static_cast<time_t>(seconds), 0}};
  ::utimensat(AT_FDCWD, path.c_str(), times, 0);
}

inline std::filesystem::path write_file(const std::filesystem::path& path, std::string_view bytes,
                                        int64_t mtime = 1'700'000'000) {
  std::ofstream(path, std::ios::binary) << bytes;
  set_mtime(path, mtime);
  return path;
}

inline std::string read_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream out;
  out << in.rdbuf();
  return out.str();
}

}  // namespace vaz::testing
