/*
 * Builds a GTK native file chooser from the page's JSON options and reports the choice later.
 * open_file_dialog reads the flags, title, filters and default path, then hands a heap-allocated
 * PendingDialog to the response signal. on_response turns the chosen paths into JSON, calls the
 * page's callback, and frees both the chooser and the record. Options that are missing or of the
 * wrong type fall back to empty text or false.
 */
#include "app/host/gtk_dialogs.hpp"

#include <filesystem>
#include <vector>

#include "app/host/dialog_filters.hpp"
#include "engine/support/json_writer.hpp"

namespace vaz {

namespace {

// Lives from the show until the response, holding the chooser reference that
// gtk_file_chooser_native_new returned.
struct PendingDialog {
  GtkFileChooserNative* chooser;
  bool multiple;
  std::function<void(std::string)> done;
};

std::string text_option(const Json& options, const char* key) {
  // An options value that is not an object, a missing key, or a value that is not a string all
  // give an empty string.
  const auto it = options.is_object() ? options.find(key) : options.end();
  return it != options.end() && it->is_string() ? it->get<std::string>() : std::string();
}

bool flag_option(const Json& options, const char* key) {
  const auto it = options.is_object() ? options.find(key) : options.end();
  return it != options.end() && it->is_boolean() && it->get<bool>();
}

void add_filters(GtkFileChooser* chooser, const Json& options) {
  const auto it = options.is_object() ? options.find("filters") : options.end();
  if (it == options.end() || !it->is_array()) return;
  for (const Json& filter : *it) {
    if (!filter.is_object()) continue;
    GtkFileFilter* gtk_filter = gtk_file_filter_new();
    gtk_file_filter_set_name(gtk_filter, text_option(filter, "name").c_str());
    bool any = false;
    if (auto exts = filter.find("extensions"); exts != filter.end() && exts->is_array()) {
      for (const Json& ext : *exts) {
        if (!ext.is_string()) continue;
        if (auto pattern = extension_pattern(ext.get<std::string>())) {
          gtk_file_filter_add_pattern(gtk_filter, pattern->c_str());
          any = true;
        }
      }
    }
    // A filter with no usable pattern is not added. It is still floating, so it is sunk and then
    // released.
    if (any) {
      gtk_file_chooser_add_filter(chooser, gtk_filter);  // takes the floating reference
    } else {
      g_object_ref_sink(gtk_filter);
      g_object_unref(gtk_filter);
    }
  }
}

void set_default_path(GtkFileChooser* chooser, const std::string& path, bool directory) {
  if (path.empty()) return;
  std::error_code ec;
  // An existing folder opens as the current folder. In a folder dialog, any other path opens its
  // parent folder. In a file dialog, the path preselects that file.
  if (std::filesystem::is_directory(path, ec)) {
    gtk_file_chooser_set_current_folder(chooser, path.c_str());
  } else if (directory) {
    gtk_file_chooser_set_current_folder(chooser, std::filesystem::path(path).parent_path().c_str());
  } else {
    gtk_file_chooser_set_filename(chooser, path.c_str());
  }
}

std::string chosen_paths(GtkFileChooser* chooser, bool multiple) {
  GSList* files = gtk_file_chooser_get_filenames(chooser);
  std::vector<std::string> paths;
  for (GSList* f = files; f; f = f->next) paths.emplace_back(static_cast<char*>(f->data));
  g_slist_free_full(files, g_free);
  // With multiple selection the answer is always the whole list. Otherwise it is the first path as
  // a JSON string, or null when nothing was chosen.
  if (multiple) return to_json(paths);
  if (paths.empty()) return "null";
  return to_json(paths.front());
}

void on_response(GtkNativeDialog*, gint response, gpointer data) {
  auto* pending = static_cast<PendingDialog*>(data);
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(pending->chooser);
  // Any response other than accept, including closing the chooser, answers null.
  pending->done(response == GTK_RESPONSE_ACCEPT ? chosen_paths(chooser, pending->multiple)
                                                : "null");
  g_object_unref(pending->chooser);
  delete pending;
}

}  // namespace

void open_file_dialog(GtkWindow* parent, const Json& options,
                      std::function<void(std::string answer_json)> done) {
  const bool directory = flag_option(options, "directory");
  const bool multiple = flag_option(options, "multiple");
  std::string title = text_option(options, "title");
  if (title.empty()) title = directory ? "Choose a folder" : "Choose a file";
  GtkFileChooserNative* chooser = gtk_file_chooser_native_new(
      title.c_str(), parent,
      directory ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER : GTK_FILE_CHOOSER_ACTION_OPEN, "_Open",
      "_Cancel");
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(chooser), TRUE);
  gtk_file_chooser_set_select_multiple(GTK_FILE_CHOOSER(chooser), multiple);
  // Filters apply only to file dialogs.
  if (!directory) add_filters(GTK_FILE_CHOOSER(chooser), options);
  set_default_path(GTK_FILE_CHOOSER(chooser), text_option(options, "defaultPath"), directory);
  auto* pending = new PendingDialog{chooser, multiple, std::move(done)};
  g_signal_connect(chooser, "response", G_CALLBACK(on_response), pending);
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(chooser));
}

}  // namespace vaz
