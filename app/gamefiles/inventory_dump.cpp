#include "app/gamefiles/inventory_dump.hpp"

#include "app/gamefiles/decoding.hpp"

namespace vaz {

namespace {

DumpRow row_of(std::string_view line) {
  DumpRow row;
  while (true) {
    const auto tab = line.find('\t');
    row.fields[row.count++] = line.substr(0, tab);
    if (tab == std::string_view::npos || row.count == kDumpColumnsRead) break;
    line.remove_prefix(tab + 1);
  }
  return row;
}

}  // namespace

void for_each_dump_row(std::string_view text, const std::function<void(const DumpRow&)>& each) {
  while (true) {
    const auto lf = text.find('\n');
    std::string_view line = text.substr(0, lf);
    if (line.ends_with('\r')) line.remove_suffix(1);
    each(row_of(line));
    if (lf == std::string_view::npos) break;
    text.remove_prefix(lf + 1);
  }
}

Result<std::string> read_inventory_dump(const std::filesystem::path& path) {
  return read_lossy_text(path);
}

}  // namespace vaz
