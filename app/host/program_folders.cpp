#include "app/host/program_folders.hpp"

#include <array>
#include <string_view>
#include <system_error>

namespace vaz {

namespace fs = std::filesystem;

namespace {

struct FolderForms {
  std::string_view beside;     // build tree, relative to the executable's folder
  std::string_view installed;  // installed, relative to the executable's folder
};

// In the order of ProgramFolder. The installed forms come from the install layout, which the
// top-level CMakeLists.txt sets and app/host/CMakeLists.txt hands to the compiler.
constexpr std::array<FolderForms, 2> kForms{{
    {"resources", VAZ_RESOURCES_FROM_PROGRAM},
    {"icons", VAZ_ICONS_FROM_PROGRAM},
}};

bool is_folder(const fs::path& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

}  // namespace

std::optional<fs::path> find_program_folder(const fs::path& exe, ProgramFolder folder) {
  const FolderForms& forms = kForms[static_cast<size_t>(folder)];
  const fs::path dir = exe.parent_path();
  for (const std::string_view form : {forms.beside, forms.installed}) {
    fs::path candidate = (dir / form).lexically_normal();
    if (is_folder(candidate)) return candidate;
  }
  return std::nullopt;
}

std::optional<fs::path> program_folder(ProgramFolder folder) {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec || exe.empty()) return std::nullopt;
  return find_program_folder(exe, folder);
}

}  // namespace vaz
