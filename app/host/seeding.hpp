#pragma once
// First start on a machine: the game data that ships with the program is copied into the
// per-user folder, where the commands look for it, unless something is already there.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace vaz {

// Copies `<resource_dir>/wiki.db` to `<local app data>/VAZVedovad/wiki.db` when nothing at all
// exists at the target (not even a folder or a dangling link) and the resource exists. Answers the
// one line to report ("seeded …" or "could not seed …"), or nothing when it stayed silent.
std::optional<std::string> seed_wiki_db(const std::optional<std::filesystem::path>& resource_dir);

// The success line: whole megabytes, the remainder dropped.
std::string seeded_message(std::uintmax_t bytes, const std::filesystem::path& target);

// Runs the seeding for this program and writes its line, if any, to the standard error stream.
void seed_wiki_db_at_start();

}  // namespace vaz
