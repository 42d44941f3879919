#pragma once
// The client's own item numbers in an inventory dump, for the catalog of known items.
#include <string_view>
#include <vector>

#include "app/db/known_items.hpp"

namespace vaz {

// One row per item number, ascending, named by the base name of the first dump line that shows it
// (" (Exaltation)" and the tier suffix removed). Empty places, the header and lines without a
// positive number are left out. No icons: dumps carry none.
std::vector<CatalogRow> dump_item_ids(std::string_view dump_text);

}  // namespace vaz
