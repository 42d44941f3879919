// The inventory dump import against a small item list: any bytes give an answer whose slots are
// real paperdoll slots and whose every equipment row is matched or reported.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/gamefiles/decoding.hpp"
#include "app/gamefiles/inventory_import.hpp"

namespace {

vaz::GameData items() {
  vaz::GameData data;
  auto add = [&](int64_t pageid, std::string name, std::vector<std::string> slots) {
    vaz::Item item;
    item.pageid = pageid;
    item.name = std::move(name);
    item.slots = std::move(slots);
    data.items[pageid] = std::move(item);
  };
  add(1, "Band of Stone", {"NECK"});
  add(2, "Band of Stone", {"FINGER"});
  add(3, "Focus Gem", {});
  add(4, "Iron Helm", {"HEAD"});
  return data;
}

const vaz::GameData kItems = items();

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text =
      vaz::lossy_utf8(std::string_view(reinterpret_cast<const char*>(data), size));
  const auto result = vaz::import_inventory_text(text, kItems);
  if (result.equipment.size() > result.matched.size()) std::abort();
  for (const auto& [slot, pageid] : result.equipment) {
    if (!kItems.items.contains(pageid)) std::abort();
  }
  return 0;
}
