#include "app/platform/set_aside.hpp"

#include <cerrno>
#include <system_error>

#include "app/platform/file_replace.hpp"
#include "app/platform/placing_calls.hpp"
#include "engine/support/digest.hpp"
#include "engine/support/format.hpp"
#include "engine/support/text.hpp"

namespace vaz {

namespace {

constexpr std::string_view kMark = ".set-aside-";
// "YYYYMMDD-HHMMSS" and room for a number up to kMostPerSecond.
constexpr size_t kStampBytes = 15;
constexpr size_t kNumberBytes = 4;
constexpr size_t kNameRoom = kMaxFileNameBytes - kMark.size() - kStampBytes - kNumberBytes;
// A cut name ends in "." and 8 hexadecimal digits of the whole name's digest.
constexpr size_t kCutMarkBytes = 1 + 8;
// Set-aside versions of one file within one second; past them the setting aside fails.
constexpr int kMostPerSecond = 999;

std::string name_part(std::string_view target_name) {
  if (target_name.size() <= kNameRoom) return std::string(target_name);
  return vaz::format("{}.{:08x}", utf8_prefix(target_name, kNameRoom - kCutMarkBytes),
                     static_cast<uint32_t>(fnv1a_64(target_name)));
}

}  // namespace

std::string set_aside_name_for(std::string_view target_name, const std::tm& when, int number) {
  auto name = vaz::format("{}{}{:04}{:02}{:02}-{:02}{:02}{:02}", name_part(target_name), kMark,
                          when.tm_year + 1900, when.tm_mon + 1, when.tm_mday, when.tm_hour,
                          when.tm_min, when.tm_sec);
  if (number > 1) name += vaz::format("-{}", number);
  return name;
}

Result<std::string> set_aside(int folder, const char* from, std::string_view target_name,
                              bool locked) {
  const std::time_t now = std::time(nullptr);
  std::tm when{};
  ::localtime_r(&now, &when);
  for (int number = 1; number <= kMostPerSecond; ++number) {
    auto name = set_aside_name_for(target_name, when, number);
    const int refused = rename_without_replacing(folder, from, name.c_str(), locked);
    if (refused == 0) return name;
    if (refused != EEXIST) return fail(std::generic_category().message(refused));
  }
  return fail(std::generic_category().message(EEXIST));
}

}  // namespace vaz
