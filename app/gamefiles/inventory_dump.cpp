#include "app/gamefiles/inventory_dump.hpp"

#include "app/gamefiles/client_lines.hpp"
#include "app/gamefiles/decoding.hpp"

namespace vaz {

std::vector<DumpRow> dump_rows(std::string_view text) {
  std::vector<DumpRow> rows;
  for (std::string_view line : split_client_lines(text)) {
    DumpRow fields;
    while (true) {
      const auto tab = line.find('\t');
      fields.push_back(line.substr(0, tab));
      if (tab == std::string_view::npos) break;
      line.remove_prefix(tab + 1);
    }
    rows.push_back(std::move(fields));
  }
  return rows;
}

Result<std::string> read_inventory_dump(const std::filesystem::path& path) {
  return read_lossy_text(path);
}

}  // namespace vaz
