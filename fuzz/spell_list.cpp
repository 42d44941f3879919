// The client's spell list: any bytes give a list, and every entry holds a name.
#include "app/gamefiles/spell_list.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const auto& [number, name] : vaz::parse_spell_list(text)) {
    if (name.empty() || name.find('^') != std::string::npos) std::abort();
  }
  return 0;
}
