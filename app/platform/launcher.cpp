/*
 * Opens a target by starting `xdg-open` asynchronously through GLib, with stdout and stderr
 * discarded and the child left unreaped so that a child watch on the default main loop can read
 * its exit status. A start failure is answered at once. A failure after the start is phrased by
 * failure_of and goes to the report set through report_opener_failures_to. Once
 * record_launches_instead has run, targets are only collected, and no process is started.
 */
#include "app/platform/launcher.hpp"

#include <glib.h>
#include <sys/wait.h>

#include <array>
#include <optional>

#include "engine/support/format.hpp"

namespace vaz {

namespace {

constexpr std::string_view kOpenerMissing =
    "xdg-open was not found: install xdg-utils to open folders and links";

// What the opener's exit statuses mean, by status (0: it opened).
constexpr std::array<std::string_view, 5> kOpenerExits{{
    "",
    "it could not read what to open",
    "it does not exist",
    "no program is set up to open it",
    "the program that opens it failed",
}};

// A function-local static, so it exists on first use; an empty function means failures are
// dropped.
OpenerFailureReport& failure_report() {
  static OpenerFailureReport report;
  return report;
}

std::string failure_of(std::string_view target, int wait_status) {
  std::string why;
  if (WIFEXITED(wait_status)) {
    const int status = WEXITSTATUS(wait_status);
    // Exit status 3 gives "no program is set up to open it (xdg-open exited with status 3)", while
    // status 7 lies past the table and gives only the plain status sentence.
    why = status < int(kOpenerExits.size())
              ? format("{} (xdg-open exited with status {})", kOpenerExits[size_t(status)], status)
              : format("xdg-open exited with status {}", status);
  } else {
    why = format("xdg-open was ended by signal {}", WTERMSIG(wait_status));
  }
  return format("{} could not be opened: {}", target, why);
}

void on_opener_exit(GPid opener, gint wait_status, gpointer target) {
  // The child was spawned without reaping, so its pid is released here once the watch has seen it
  // exit.
  g_spawn_close_pid(opener);
  const bool opened = WIFEXITED(wait_status) && WEXITSTATUS(wait_status) == 0;
  if (!opened && failure_report()) {
    // `target` is the copy handed to the watch below, which the watch's destroy notify deletes
    // after this call.
    failure_report()(failure_of(*static_cast<const std::string*>(target), wait_status));
  }
}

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
  // Recording takes precedence: no process is started and the call always succeeds.
  if (auto& rec = recorder()) {
    rec->emplace_back(target);
    return {};
  }
  std::string arg(target);
  // GLib wants mutable strings, and `arg` keeps a NUL-terminated copy of the target alive through
  // the spawn.
  gchar* argv[] = {const_cast<gchar*>("xdg-open"), arg.data(), nullptr};
  GError* error = nullptr;
  GPid opener = 0;
  // A failed exec is reported here; the exit of a started opener by its watch.
  const gboolean started =
      g_spawn_async(nullptr, argv, nullptr,
                    GSpawnFlags(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD |
                                G_SPAWN_STDOUT_TO_DEV_NULL | G_SPAWN_STDERR_TO_DEV_NULL),
                    nullptr, nullptr, &opener, &error);
  if (!started) {
    // The system's own words would name only a child process; the user needs to know what to add.
    std::string message = g_error_matches(error, G_SPAWN_ERROR, G_SPAWN_ERROR_NOENT)
                              ? std::string(kOpenerMissing)
                          : error ? error->message
                                  : "the opener could not be started";
    g_clear_error(&error);
    return fail(message);
  }
  // The exit is noticed only while the default main loop runs; the heap copy lives until the watch
  // is removed.
  g_child_watch_add_full(G_PRIORITY_DEFAULT, opener, on_opener_exit, new std::string(target),
                         [](gpointer text) { delete static_cast<std::string*>(text); });
  return {};
}

void report_opener_failures_to(OpenerFailureReport report) {
  failure_report() = std::move(report);
}

}  // namespace vaz
