#pragma once
// Opening a link or a folder with the desktop's opener: the one argument goes to `xdg-open` in an
// argument vector (never through a shell); the program does not wait for it. The opener may still
// fail after it started (no program to open the target with): its exit is watched on the main
// loop, and such a failure goes to the report the running host set.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/support/expected.hpp"

namespace vaz {

// Starts the opener on `target`; the error is the system's description of a failed start.
Result<void> open_with_system(std::string_view target);

// Where the opener's failures after its start go, as the sentence to show; none drops them.
using OpenerFailureReport = std::function<void(std::string_view failure)>;
void report_opener_failures_to(OpenerFailureReport report);

// For test runs of the hosts: records every target instead of starting the opener.
void record_launches_instead();
bool recording_launches();
std::vector<std::string> recorded_launches();

}  // namespace vaz
