#pragma once
// What tells one state of builds.db from another without opening any of its files, so that a
// planner learns cheaply, before every command, that nothing can have changed in it.
#include <filesystem>
#include <string>

namespace vaz {

// The store at `path` and its write-ahead log, each by device, inode, size, modification and
// change times (the log's absence too), taken without opening either: every commit SQLite makes
// writes one of them. Two equal states hold the same content. Empty when it cannot be told, and
// while either file was modified too lately for another write within the same tick of the file
// system's clock to show in its times: then only reading the store tells.
std::string settled_store_state(const std::filesystem::path& path);

}  // namespace vaz
