#include "app/platform/absolute_path.hpp"

#include <filesystem>
#include <system_error>

#include "engine/support/format.hpp"

namespace vaz {

Result<std::string> absolute_path(std::string_view path) {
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

}  // namespace vaz
