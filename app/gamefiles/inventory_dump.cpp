/*
 * Reads an inventory dump as lossy text and splits each of its lines into tab-separated fields.
 */
#include "app/gamefiles/inventory_dump.hpp"

#include "app/gamefiles/client_lines.hpp"
#include "app/gamefiles/decoding.hpp"

namespace vaz {

namespace {

DumpRow row_of(std::string_view line) {
  DumpRow row;
  while (true) {
    const auto tab = line.find('\t');
    // Fields are cut at tabs until no tab remains or kDumpColumnsRead fields are stored, so any
    // later columns are dropped. An empty line gives one empty field.
    row.fields[row.count++] = line.substr(0, tab);
    if (tab == std::string_view::npos || row.count == kDumpColumnsRead) break;
    line.remove_prefix(tab + 1);
  }
  return row;
}

}  // namespace

void for_each_dump_row(std::string_view text, const std::function<void(const DumpRow&)>& each) {
  for_each_client_line(text, [&](std::string_view line) { each(row_of(line)); });
}

Result<std::string> read_inventory_dump(const std::filesystem::path& path) {
  return read_lossy_text(path);
}

}  // namespace vaz
