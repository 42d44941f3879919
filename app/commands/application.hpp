#pragma once
#include <string_view>

#include "engine/support/expected.hpp"
#include "engine/support/json_writer.hpp"

namespace vaz {

// The product's identity as the About dialog shows it.
struct AppInfo {
  std::string_view name;
  std::string_view version;
  std::string_view author;
  std::string_view org;
  std::string_view copyright;
};
void write_json(JsonWriter& w, const AppInfo& info);

// Opens an https link in the user's browser.
Result<void> open_url(std::string_view url);

// Shows the folder of builds.db (the planner's per-user folder unless VAZ_BUILDS_DB says otherwise)
// in the file browser.
Result<void> open_data_folder();

}  // namespace vaz
