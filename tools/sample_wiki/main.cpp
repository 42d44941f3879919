// sample_wiki: writes the game-data database the planner reads.
//   sample_wiki --profile sample|large --out <path> [--items <count>]
//   sample_wiki --list-icons <wiki.db>
#include <charconv>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "tools/sample_wiki/generate.hpp"
#include "tools/sample_wiki/icon_list.hpp"
#include "tools/sample_wiki/large_common.hpp"

namespace {

constexpr std::string_view kUsage =
    "usage: sample_wiki --profile sample|large --out <path> [--items <count>]\n"
    "       sample_wiki --list-icons <wiki.db>\n";

int usage() {
  std::fputs(kUsage.data(), stderr);
  // Usage errors exit with 2; report exits with 1 for failures after parsing.
  return 2;
}

// A whole decimal count from 1 to ten million; anything else is refused.
std::optional<int> read_item_count(std::string_view text) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars refuses a leading + or space and overflow. The end check refuses trailing text such
  // as "12x", and "0" fails the range check.
  if (ec != std::errc() || end != text.data() + text.size() || value < 1 || value > 10000000) {
    return std::nullopt;
  }
  return value;
}

int report(const std::string& error) {
  std::fprintf(stderr, "sample_wiki: %s\n", error.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace vaz::sample_wiki;
  std::string profile_name, out, icons_db;
  // Used when --items is not given.
  int items = large::kItemCount;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // Every option takes a value, so an option as the last argument is a usage error; the next
    // argument is taken as the value even if it starts with --.
    if (i + 1 >= argc) return usage();
    if (arg == "--profile") {
      profile_name = argv[++i];
    } else if (arg == "--out") {
      out = argv[++i];
    } else if (arg == "--items") {
      const auto count = read_item_count(argv[++i]);
      if (!count) return usage();
      items = *count;
    } else if (arg == "--list-icons") {
      icons_db = argv[++i];
    } else {
      return usage();
    }
  }
  if (!icons_db.empty()) {
    // --list-icons cannot be combined with --profile or --out; --items is accepted but has no
    // effect here.
    if (!profile_name.empty() || !out.empty()) return usage();
    const auto listed = list_icons(icons_db);
    if (!listed) return report(listed.error());
    std::fputs(listed->c_str(), stdout);
    return 0;
  }
  if (profile_name.empty() || out.empty()) return usage();
  const auto profile = parse_profile(profile_name);
  if (!profile) return report(profile.error());
  const auto written = generate(*profile, out, items);
  if (!written) return report(written.error());
  return 0;
}
