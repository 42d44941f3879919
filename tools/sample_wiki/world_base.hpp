#pragma once
// Tables that both profiles share unchanged: classes, races with base attributes, class
// attribute modifiers and the per-level base hit-point and mana curve of every class.
#include "tools/sample_wiki/sqlite_writer.hpp"

namespace vaz::sample_wiki {

inline constexpr int kMaxLevel = 60;

void write_classes_and_races(Database& db);
void write_class_base_curve(Database& db);

}  // namespace vaz::sample_wiki
