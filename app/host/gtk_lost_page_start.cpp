#include "app/host/gtk_lost_page_start.hpp"

#include <unistd.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "app/host/gtk_page_keeper.hpp"
#include "app/host/program_restart.hpp"

namespace vaz {

namespace {

// The launcher's errors when the process it started never told its id: a short read, a failed
// read or no id at all on the socket the process was to write it to.
constexpr std::string_view kLauncherLostChild = "readPIDFromPeer: ";

// The web view logs it without a domain.
constexpr const char* kLauncherDomain = nullptr;

// The launcher starts page processes from the main loop, so this runs there too and finds the
// keeper as the loop left it.
void on_fatal_error(const gchar* domain, GLogLevelFlags level, const gchar* message,
                    gpointer keeper) {
  if (!message || !std::string_view(message).starts_with(kLauncherLostChild)) {
    g_log_default_handler(domain, level, message, nullptr);
    return;
  }
  const std::string ends = static_cast<PageKeeper*>(keeper)->ends_after_lost_start();
  std::fprintf(stderr,
               "the page's process ended before it started (%s); starting the program again\n",
               message);
  std::fflush(stderr);
  const std::string failed = start_program_again(kCarriedPageEnds, ends);
  // The program cannot go on from here; it ends, though by its own exit rather than a trap.
  std::fprintf(stderr, "%s\n", failed.c_str());
  ::_exit(1);
}

}  // namespace

LostPageStart::LostPageStart(PageKeeper& keeper)
    : handler_(g_log_set_handler(
          kLauncherDomain,
          GLogLevelFlags(G_LOG_LEVEL_ERROR | G_LOG_FLAG_FATAL | G_LOG_FLAG_RECURSION),
          on_fatal_error, &keeper)) {}

LostPageStart::~LostPageStart() {
  g_log_remove_handler(kLauncherDomain, handler_);
}

}  // namespace vaz
