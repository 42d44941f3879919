#include "app/platform/launcher.hpp"

#include <glib.h>

#include <optional>

namespace vaz {

namespace {

constexpr std::string_view kOpenerMissing =
    "xdg-open was not found: install xdg-utils to open folders and links";

// Set only by a host started for tests; normal runs never record.
std::optional<std::vector<std::string>>& recorder() {
  static std::optional<std::vector<std::string>> launches;
  return launches;
}

}  // namespace

void record_launches_instead() {
  recorder().emplace();
}

bool recording_launches() {
  return recorder().has_value();
}

std::vector<std::string> recorded_launches() {
  return recorder().value_or(std::vector<std::string>{});
}

Result<void> open_with_system(std::string_view target) {
  if (auto& rec = recorder()) {
    rec->emplace_back(target);
    return {};
  }
  std::string arg(target);
  gchar* argv[] = {const_cast<gchar*>("xdg-open"), arg.data(), nullptr};
  GError* error = nullptr;
  // Without G_SPAWN_DO_NOT_REAP_CHILD the child is reaped for us, and a failed exec is reported.
  const gboolean started = g_spawn_async(
      nullptr, argv, nullptr,
      GSpawnFlags(G_SPAWN_SEARCH_PATH | G_SPAWN_STDOUT_TO_DEV_NULL | G_SPAWN_STDERR_TO_DEV_NULL),
      nullptr, nullptr, nullptr, &error);
  if (!started) {
    // The system's own words would name only a child process; the user needs to know what to add.
    std::string message = g_error_matches(error, G_SPAWN_ERROR, G_SPAWN_ERROR_NOENT)
                              ? std::string(kOpenerMissing)
                          : error ? error->message
                                  : "the opener could not be started";
    g_clear_error(&error);
    return fail(message);
  }
  return {};
}

}  // namespace vaz
