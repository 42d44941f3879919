// Whatever its shape, a dump costs its readers little beyond its own text: the fields of a line
// are views into it, and only those the readers use are looked at. The cost of a reader that kept
// every field grows with the dump's size, so a dump of a few MiB shows it as well as one of 16.
#include <gtest/gtest.h>

#include <string>

#include "app/gamefiles/inventory_import.hpp"
#include "app/gamefiles/inventory_item_ids.hpp"
#include "tests/memory/counted_allocations.hpp"

namespace vaz {
namespace {

constexpr std::size_t kMiB = std::size_t{1} << 20;

TEST(InventoryDumpMemory, HostileShapesCostLessThanATenthOfTheirSize) {
  struct Case {
    std::string_view shape;
    std::string dump;
  };
  std::string empty_lines;
  while (empty_lines.size() < 2 * kMiB) empty_lines += "\t\n";
  const Case cases[] = {
      {"2 MiB of empty tab lines", std::move(empty_lines)},
      {"one 2 MiB line of tabs", std::string(2 * kMiB, '\t')},
  };
  const GameData data;
  for (const auto& c : cases) {
    const std::size_t bound = c.dump.size() / 10;
    EXPECT_LT(testing::peak_bytes_during([&] { (void)import_inventory_text(c.dump, data); }), bound)
        << c.shape;
    EXPECT_LT(testing::peak_bytes_during([&] { (void)dump_item_ids(c.dump); }), bound) << c.shape;
  }
}

}  // namespace
}  // namespace vaz
