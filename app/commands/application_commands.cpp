// The application's own commands: its identity, and opening links and the data folder.
#include "app/commands/application.hpp"
#include "app/db/builds_db.hpp"
#include "app/dispatch/command_groups.hpp"
#include "app/platform/launcher.hpp"
#include "app/platform/nul_path.hpp"
#include "app/product.hpp"

namespace vaz {

namespace {

constexpr AppInfo kAppInfo{
    .name = kProductTitle,
    .version = kProductVersion,
    .author = "Vedovad Workshop",
    .org = "Vedovad Workshop",
    .copyright = "Copyright (c) 2026 Vedovad Workshop",
};

Reply app_info_command(Args&) {
  return answer(kAppInfo);
}

Reply open_url_command(Args& args) {
  TRY(url, args.text("url"));
  return answer(open_url(url));
}

Reply open_data_folder_command(Args&) {
  return answer(open_data_folder());
}

constexpr Command kCommands[] = {
    {"app_info", app_info_command},
    {"open_url", open_url_command},
    {"open_data_folder", open_data_folder_command},
};

}  // namespace

void write_json(JsonWriter& w, const AppInfo& info) {
  w.begin_object();
  field(w, "name", info.name);
  field(w, "version", info.version);
  field(w, "author", info.author);
  field(w, "org", info.org);
  field(w, "copyright", info.copyright);
  w.end_object();
}

Result<void> open_url(std::string_view url) {
  // The opener reads its argument only up to a NUL, so such a link would open a shorter one.
  if (has_nul(url)) return fail(std::string(kLinkHasNul));
  if (!url.starts_with("https://")) return fail("only https links");
  return open_with_system(url);
}

Result<void> open_data_folder() {
  const std::filesystem::path path = builds_db_path();
  // A bare file name has no folder part either: there is nothing sensible to show.
  const std::filesystem::path folder = path.parent_path();
  if (path.empty() || path == path.root_path() || folder.empty()) return fail("no data folder");
  return open_with_system(folder.string());
}

std::span<const Command> application_commands() {
  return kCommands;
}

}  // namespace vaz
