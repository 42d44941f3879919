// Every registered command with a fuzzed argument object. The input is a command name, a line
// break, and the JSON text of the arguments; a name that is no command is answered as such. Every
// reply, answer or error, must be valid JSON text once written.
//
// The commands run against the sample wiki.db and a builds.db, desktop and home of their own in a
// fresh temporary folder, which is also the working folder. Inputs whose arguments name a path
// outside it (an absolute path, or one with "..") are skipped, so no command writes elsewhere.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/dispatch/dispatcher.hpp"
#include "app/platform/launcher.hpp"
#include "engine/support/json_read.hpp"
#include "engine/support/json_writer.hpp"

namespace {

bool stays_in_sandbox(const vaz::Json& value) {
  if (value.is_string()) {
    const auto& text = value.get_ref<const std::string&>();
    return !text.starts_with('/') && text.find("..") == std::string::npos && !text.starts_with('~');
  }
  if (value.is_object()) {
    for (const auto& [key, member] : value.items()) {
      if (!stays_in_sandbox(vaz::Json(key)) || !stays_in_sandbox(member)) return false;
    }
  }
  if (value.is_array()) {
    for (const auto& element : value) {
      if (!stays_in_sandbox(element)) return false;
    }
  }
  return true;
}

void require_json(std::string_view text) {
  if (!vaz::Json::accept(text)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char pattern[] = "/tmp/vaz-fuzz-commands-XXXXXX";
  const char* dir = ::mkdtemp(pattern);
  if (!dir || ::chdir(dir) != 0) std::abort();
  const std::string home(dir);
  ::setenv("VAZ_WIKI_DB", VAZ_FUZZ_WIKI_DB, 1);
  ::setenv("VAZ_BUILDS_DB", (home + "/builds.db").c_str(), 1);
  ::setenv("VAZ_DESKTOP_DIR", (home + "/Desktop").c_str(), 1);
  for (const char* name :
       {"HOME", "LOCALAPPDATA", "USERPROFILE", "XDG_CONFIG_HOME", "XDG_DATA_HOME"}) {
    ::setenv(name, dir, 1);
  }
  ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
  ::unsetenv("XDG_RUNTIME_DIR");
  vaz::record_launches_instead();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const auto line_end = input.find('\n');
  if (line_end == std::string_view::npos) return 0;
  const std::string_view name = input.substr(0, line_end);
  auto args = vaz::parse_json(input.substr(line_end + 1));
  if (!args || !stays_in_sandbox(*args)) return 0;
  const auto reply = vaz::dispatch(name, vaz::Payload{&*args});
  if (!reply) {
    std::string text;
    vaz::append_escaped(text, vaz::command_not_found(name));
    require_json(text);
  } else if (*reply) {
    require_json(**reply);
  } else {
    std::string text;
    vaz::append_escaped(text, reply->error());
    require_json(text);
  }
  return 0;
}
