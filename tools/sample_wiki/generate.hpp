#pragma once
// Writing a whole wiki.db: a fresh file beside the target, filled in one transaction, then
// renamed into place so that a reader never sees a half-written database.
#include <filesystem>
#include <string_view>

#include "engine/support/expected.hpp"

namespace vaz::sample_wiki {

enum class Profile { Sample, Large };

Result<Profile> parse_profile(std::string_view name);
// `large_items` sets how many items the large profile writes; the sample profile ignores it.
Result<void> generate(Profile profile, const std::filesystem::path& out, int large_items);

}  // namespace vaz::sample_wiki
