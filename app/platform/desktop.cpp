#include "app/platform/desktop.hpp"

#include <gio/gio.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>

#include "app/platform/environment.hpp"
#include "app/platform/folders.hpp"
#include "app/platform/launcher.hpp"
#include "engine/support/digest.hpp"
#include "engine/support/format.hpp"
#include "engine/support/text.hpp"

namespace vaz {

namespace {

constexpr std::string_view kDesktopKey = "XDG_DESKTOP_DIR";

std::string_view skip_blanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  return s;
}

// The quoted value as the file writes it: a backslash escapes the next character.
std::string unescape(std::string_view quoted) {
  std::string out;
  for (std::size_t i = 0; i < quoted.size(); ++i) {
    if (quoted[i] == '\\' && i + 1 < quoted.size()) ++i;
    out += quoted[i];
  }
  return out;
}

// One line of user-dirs.dirs: XDG_DESKTOP_DIR="$HOME/Desktop" or XDG_DESKTOP_DIR="/abs/path".
// Any other form names no folder, as for the desktop's own readers of the file.
std::optional<std::filesystem::path> desktop_from_line(std::string_view line) {
  line = skip_blanks(line);
  if (!line.starts_with(kDesktopKey)) return std::nullopt;
  line = skip_blanks(line.substr(kDesktopKey.size()));
  if (!line.starts_with('=')) return std::nullopt;
  line = skip_blanks(line.substr(1));
  if (!line.starts_with('"')) return std::nullopt;
  line.remove_prefix(1);
  const auto close = line.rfind('"');
  if (close == std::string_view::npos) return std::nullopt;
  std::string value = unescape(line.substr(0, close));
  std::optional<std::filesystem::path> base;
  if (value.starts_with("$HOME") && (value.size() == 5 || value[5] == '/')) {
    auto home = env_text("HOME");
    if (!home) return std::nullopt;
    base = std::filesystem::path(*home);
    value.erase(0, value.size() > 5 ? 6 : 5);
  } else if (!value.starts_with('/')) {
    return std::nullopt;
  }
  while (value.size() > 1 && value.back() == '/') value.pop_back();
  if (!base) return std::filesystem::path(value);
  return value.empty() ? *base : *base / value;
}

std::optional<std::filesystem::path> user_dirs_file() {
  if (auto config = env_text("XDG_CONFIG_HOME");
      config && std::filesystem::path(*config).is_absolute()) {
    return std::filesystem::path(*config) / "user-dirs.dirs";
  }
  if (auto home = env_text("HOME")) {
    return std::filesystem::path(*home) / ".config" / "user-dirs.dirs";
  }
  return std::nullopt;
}

// The desktop folder the user's session declares; the last declaring line wins.
std::optional<std::filesystem::path> xdg_desktop_dir() {
  const auto file = user_dirs_file();
  if (!file) return std::nullopt;
  std::ifstream in(*file);
  std::optional<std::filesystem::path> found;
  for (std::string line; std::getline(in, line);) {
    if (auto dir = desktop_from_line(line)) found = std::move(dir);
  }
  return found;
}

// Every character that is no letter or digit becomes "_".
std::string letters_and_digits(std::string_view text) {
  std::string stem;
  for (std::size_t pos = 0; pos < text.size();) {
    const Utf8Step step = decode_utf8_step(text, pos);
    if (is_unicode_alphanumeric(step.code_point)) {
      stem.append(text.substr(pos, step.length));
    } else {
      stem += '_';
    }
    pos += step.length;
  }
  return stem;
}

// What stands for the cut tail of a long stem: "_" and the digest's 16 hex digits.
constexpr std::size_t kCutMarkBytes = 1 + 16;

constexpr const char* kFileManagerName = "org.freedesktop.FileManager1";

bool bus_knows_name(GDBusConnection* bus, const char* method, const char* name) {
  GError* error = nullptr;
  GVariant* reply = g_dbus_connection_call_sync(
      bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", method,
      std::string_view(method) == "NameHasOwner" ? g_variant_new("(s)", name) : nullptr, nullptr,
      G_DBUS_CALL_FLAGS_NONE, 1000, nullptr, &error);
  if (!reply) {
    g_clear_error(&error);
    return false;
  }
  bool known = false;
  if (g_variant_is_of_type(reply, G_VARIANT_TYPE("(b)"))) {
    gboolean owned = FALSE;
    g_variant_get(reply, "(b)", &owned);
    known = owned;
  } else if (g_variant_is_of_type(reply, G_VARIANT_TYPE("(as)"))) {
    GVariantIter* names = nullptr;
    g_variant_get(reply, "(as)", &names);
    const gchar* each = nullptr;
    while (g_variant_iter_loop(names, "&s", &each)) {
      if (std::string_view(each) == name) known = true;
    }
    g_variant_iter_free(names);
  }
  g_variant_unref(reply);
  return known;
}

// Only a bus the session declares: without one GIO would autolaunch a bus daemon of its own, which
// outlives the program and has no file manager on it anyway.
bool session_bus_declared() {
  if (env_text("DBUS_SESSION_BUS_ADDRESS")) return true;
  auto runtime = env_text("XDG_RUNTIME_DIR");
  std::error_code ignored;
  return runtime && std::filesystem::exists(std::filesystem::path(*runtime) / "bus", ignored);
}

// Asks the file manager to show the file selected. Only the bus daemon is asked synchronously
// (whether a file manager is running or can be started); the file manager itself is sent the
// request without waiting for its reply.
bool show_in_file_manager(const std::filesystem::path& file) {
  if (!session_bus_declared()) return false;
  GError* error = nullptr;
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
  if (!bus) {
    g_clear_error(&error);
    return false;
  }
  const bool available = bus_knows_name(bus, "NameHasOwner", kFileManagerName) ||
                         bus_knows_name(bus, "ListActivatableNames", kFileManagerName);
  gchar* uri = available ? g_filename_to_uri(file.c_str(), nullptr, nullptr) : nullptr;
  const bool sent = uri != nullptr;
  if (sent) {
    const gchar* uris[] = {uri, nullptr};
    g_dbus_connection_call(bus, kFileManagerName, "/org/freedesktop/FileManager1", kFileManagerName,
                           "ShowItems", g_variant_new("(^ass)", uris, ""), nullptr,
                           G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr, nullptr);
    // The request leaves before a command-line run exits; this waits for the socket, not the reply.
    g_dbus_connection_flush_sync(bus, nullptr, nullptr);
    g_free(uri);
  }
  g_object_unref(bus);
  return sent;
}

}  // namespace

std::filesystem::path desktop_dir() {
  if (auto value = env_text("VAZ_DESKTOP_DIR")) return std::filesystem::path(*value);
  if (auto xdg = xdg_desktop_dir()) return *xdg;
  if (auto profile = user_profile_dir()) return *profile / "Desktop";
  return std::filesystem::path(".");
}

std::filesystem::path exports_dir() {
  return desktop_dir() / kExportsFolderName;
}

std::string export_file_stem(std::string_view text, std::string_view fallback,
                             std::string_view suffix) {
  std::string stem = text.empty() ? std::string(fallback) : letters_and_digits(text);
  if (stem.size() + suffix.size() <= kMaxFileNameBytes) return stem;
  const std::size_t kept =
      kMaxFileNameBytes - std::min(kMaxFileNameBytes, suffix.size() + kCutMarkBytes);
  return vaz::format("{}_{:016x}", utf8_prefix(stem, kept), fnv1a_64(stem));
}

void reveal_in_explorer(const std::filesystem::path& file) {
  std::error_code ignored;
  const auto absolute = std::filesystem::absolute(file, ignored);
  const auto& shown = absolute.empty() ? file : absolute;
  // A test run records the folder instead of talking to a real file manager.
  if (!recording_launches() && show_in_file_manager(shown)) return;
  (void)open_with_system(shown.parent_path().string());
}

}  // namespace vaz
