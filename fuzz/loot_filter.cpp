// The loot-filter reader and writer: any bytes read as entries, and what is written from them reads
// back as the same entries, each on its own line, whatever their names hold.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/gamefiles/client_write.hpp"
#include "app/gamefiles/decoding.hpp"
#include "app/gamefiles/loot_filter_file.hpp"
#include "engine/support/text.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text =
      vaz::lossy_utf8(std::string_view(reinterpret_cast<const char*>(data), size));
  const auto entries = vaz::parse_lf_file(text);
  (void)vaz::parse_lf_file_name(text.substr(0, text.find('\n')));

  const std::string written = vaz::lf_file_text(entries);
  if (!written.starts_with(vaz::kLootFilterHeader) || written.back() != '\n') std::abort();
  const auto again = vaz::parse_lf_file(written);
  if (again.size() != entries.size()) std::abort();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const auto& a = entries[i];
    const auto& b = again[i];
    if (a.item_id != b.item_id || a.filter_id != b.filter_id || a.icon_id != b.icon_id)
      std::abort();
    if (b.name != vaz::trim_unicode_whitespace(vaz::one_line(a.name))) std::abort();
  }
  return 0;
}
