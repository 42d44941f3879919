#pragma once
// The system calls that put a finished file in place, in one table, so that a test can stand in
// for a file system that lacks some of them or let another writer act at the last moment before a
// file is put in place.
#include <functional>
#include <string_view>

namespace vaz {

struct PlacingCalls {
  int (*rename_with_flags)(int from_folder, const char* from, int to_folder, const char* to,
                           unsigned flags);
  int (*link)(int from_folder, const char* from, int to_folder, const char* to, int flags);
  int (*rename)(int from_folder, const char* from, int to_folder, const char* to);
  // Called with the target's name just before a file is put in its place; empty in the program.
  std::function<void(std::string_view target_name)> before_placing;
};

// The calls in use: the system's own unless a test replaced them.
PlacingCalls& placing_calls();

}  // namespace vaz
