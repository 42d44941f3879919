#pragma once
// The client's own item numbers in an inventory dump, for the catalog of known items.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vaz {

// One of the client's item numbers and the base name it was first seen under.
struct DumpItemId {
  std::string name;
  int64_t game_item_id = 0;
};

// One row per item number, ascending, named by the base name of the first dump line that shows it
// (" (Exaltation)" and the tier suffix removed). Empty places, the header and lines without a
// positive number are left out. No icons: dumps carry none.
std::vector<DumpItemId> dump_item_ids(std::string_view dump_text);

}  // namespace vaz
