#include "app/gamefiles/client_ini_name.hpp"

#include <string_view>
#include <system_error>

#include "engine/support/format.hpp"
#include "engine/support/text.hpp"

namespace vaz {

namespace {

constexpr std::string_view kIniExtension = ".ini";

// The path's last part ends in ".ini", in any ASCII case.
bool has_client_ini_name(const std::filesystem::path& path) {
  const std::string name = path.filename().native();
  return name.size() >= kIniExtension.size() &&
         ascii_iequals(std::string_view(name).substr(name.size() - kIniExtension.size()),
                       kIniExtension);
}

}  // namespace

Result<void> require_client_ini_name(const std::filesystem::path& path) {
  std::error_code error;
  if (!has_client_ini_name(path) || !std::filesystem::is_symlink(path, error)) {
    return require_client_ini_file(path, path);
  }
  // A link that leads nowhere is replaced by a file under the link's own name.
  const auto file = std::filesystem::canonical(path, error);
  return require_client_ini_file(path, error ? path : file);
}

Result<void> require_client_ini_file(const std::filesystem::path& path,
                                     const std::filesystem::path& file) {
  if (!has_client_ini_name(path)) {
    return fail(
        vaz::format("{} is not a game client .ini file; nothing was written", path.string()));
  }
  if (has_client_ini_name(file)) return {};
  return fail(
      vaz::format("{} leads to {}, which is not a game client .ini file; nothing was written",
                  path.string(), file.string()));
}

}  // namespace vaz
