#pragma once
// The two worlds the generator can write into a fresh database.
#include "tools/sample_wiki/sqlite_writer.hpp"

namespace vaz::sample_wiki {

// A small invented world that exercises every feature of the planner.
void write_sample_world(Database& db);
// The same shapes at the game's scale (`item_count` items), from a fixed seed.
void write_large_world(Database& db, int item_count);

}  // namespace vaz::sample_wiki
