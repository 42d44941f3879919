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

// How a file system answers a rename flag it does not have.
bool no_such_flag(int code);

// How a file system answers a hard link it cannot make (FAT and exFAT answer EPERM).
bool no_hard_links(int code);

// Renames `from` to `to` in `folder` only where nothing is at `to`: 0, or the errno (EEXIST when
// something is there). Where the file system has neither the no-replace rename nor hard links,
// a `locked` folder's name is renamed onto once it is seen to be free, since none of the
// program's writers comes between the look and the rename there; an unlocked one answers the
// file system's refusal.
int rename_without_replacing(int folder, const char* from, const char* to, bool locked);

}  // namespace vaz
