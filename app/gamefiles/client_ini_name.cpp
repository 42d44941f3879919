#include "app/gamefiles/client_ini_name.hpp"

#include <string_view>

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
  if (has_client_ini_name(path)) return {};
  return fail(vaz::format("{} is not a game client .ini file; nothing was written", path.string()));
}

}  // namespace vaz
