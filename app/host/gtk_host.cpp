#include "app/host/gtk_host.hpp"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <string>

#include "app/host/assets.hpp"
#include "app/host/bridge_script.hpp"
#include "app/host/events.hpp"
#include "app/host/gtk_dialogs.hpp"
#include "app/host/gtk_lost_page_start.hpp"
#include "app/host/gtk_menu.hpp"
#include "app/host/gtk_page_keeper.hpp"
#include "app/host/invoke.hpp"
#include "app/host/launch_key.hpp"
#include "app/host/menu_model.hpp"
#include "app/host/page_address.hpp"
#include "app/host/program_folders.hpp"
#include "app/host/program_restart.hpp"
#include "app/host/seeding.hpp"
#include "app/product.hpp"
#include "engine/support/format.hpp"
#include "engine/support/json_writer.hpp"

namespace vaz {

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 820;

struct DesktopHost {
  std::string key;
  GtkWindow* window = nullptr;
  WebKitWebView* view = nullptr;
  PageKeeper* keeper = nullptr;
  // Counts the documents the view has shown (and the page processes it has lost), so an answer
  // that comes after its page has gone is dropped instead of reaching the page that followed it.
  unsigned long page = 0;
  // The ids of the page's dialog requests, never reused while the program runs.
  unsigned long last_dialog = 0;
};

std::string app_url(std::string_view path) {
  return std::string(kAppOrigin) + std::string(path);
}

bool inside_app(std::string_view uri) {
  return uri.starts_with(app_url("/"));
}

std::string ok_reply(std::string_view value_json) {
  return format("{{\"ok\":true,\"value\":{}}}", value_json);
}

std::string error_reply(std::string_view error_json) {
  return format("{{\"ok\":false,\"error\":{}}}", error_json);
}

std::string error_reply_text(std::string_view text) {
  return error_reply(json_string(text));
}

// The reply travels as one JSON text, made in the JavaScript context of the message it answers;
// the bridge script decodes it. The context is good only while its message is handled, so every
// reply is sent before the handler returns.
void send_reply(JSCContext* context, WebKitScriptMessageReply* reply, const std::string& text) {
  JSCValue* value = jsc_value_new_string(context, text.c_str());
  webkit_script_message_reply_return_value(reply, value);
  g_object_unref(value);
}

// Serves the embedded assets under vaz://app/; anything else is not found, which the page's
// image error handler turns into a hidden image.
void serve_asset(WebKitURISchemeRequest* request, gpointer) {
  const std::string_view path = webkit_uri_scheme_request_get_path(request);
  auto asset = find_asset(path);
  GBytes* bytes =
      asset ? g_bytes_new(asset->bytes.data(), asset->bytes.size()) : g_bytes_new(nullptr, 0);
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  WebKitURISchemeResponse* response =
      webkit_uri_scheme_response_new(stream, gint64(g_bytes_get_size(bytes)));
  if (asset) {
    const std::string_view mime = asset->mime.substr(0, asset->mime.find(';'));
    webkit_uri_scheme_response_set_content_type(response, std::string(mime).c_str());
    webkit_uri_scheme_response_set_status(response, 200, nullptr);
  } else {
    webkit_uri_scheme_response_set_content_type(response, "text/plain");
    webkit_uri_scheme_response_set_status(response, 404, "Not Found");
  }
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
  g_bytes_unref(bytes);
}

// A page given up has nobody to hear an event.
void deliver_event(DesktopHost& host, std::string_view name, std::string_view payload) {
  if (host.keeper->given_up()) return;
  const std::string script = event_script(name, payload);
  webkit_web_view_evaluate_javascript(host.view, script.c_str(), gssize(script.size()), nullptr,
                                      nullptr, nullptr, nullptr, nullptr);
}

// Opens the chooser and answers the request's id at once; the chosen path follows as the event
// "dialog" ({"id":…,"answer":…}) when the chooser is answered, which may be long after the
// message's handler has returned. A page reloaded or lost meanwhile never receives it.
unsigned long open_page_dialog(DesktopHost& host, const Json& options) {
  const unsigned long id = ++host.last_dialog;
  open_file_dialog(host.window, options, [&host, id, page = host.page](std::string answer) {
    if (host.page != page) return;
    deliver_event(host, kDialogEvent, format("{{\"id\":{},\"answer\":{}}}", id, answer));
  });
  return id;
}

// One call from the page. The key is checked before anything else; a call without it never
// reaches the dispatcher.
gboolean on_page_message(WebKitUserContentManager*, JSCValue* value,
                         WebKitScriptMessageReply* reply, gpointer data) {
  auto& host = *static_cast<DesktopHost*>(data);
  JSCContext* context = jsc_value_get_context(value);
  char* raw = jsc_value_is_string(value) ? jsc_value_to_string(value) : nullptr;
  const std::string text = raw ? raw : "";
  g_free(raw);
  auto message = parse_json(text);
  if (!message || !message->is_object() || !message->contains("key") ||
      !(*message)["key"].is_string() ||
      !key_matches(host.key, (*message)["key"].get_ref<const std::string&>())) {
    send_reply(context, reply,
               error_reply_text("the planner refused the request (wrong or missing key)"));
    return TRUE;
  }
  const Json& kind = (*message)["kind"];
  if (kind == "invoke" && (*message)["command"].is_string()) {
    const auto outcome =
        invoke_command((*message)["command"].get_ref<const std::string&>(), (*message)["args"]);
    send_reply(context, reply,
               outcome.kind == InvokeOutcome::Kind::Answer ? ok_reply(outcome.json)
                                                           : error_reply(outcome.json));
    return TRUE;
  }
  if (kind == "dialog") {
    send_reply(context, reply,
               ok_reply(std::to_string(open_page_dialog(host, (*message)["options"]))));
    return TRUE;
  }
  send_reply(context, reply, error_reply_text("the planner does not know this kind of request"));
  return TRUE;
}

// The web view stays on the app's own pages and never opens another window.
gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                          WebKitPolicyDecisionType type, gpointer) {
  if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }
  if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) {
    auto* action = webkit_navigation_policy_decision_get_navigation_action(
        WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    if (!uri || !inside_app(uri)) {
      webkit_policy_decision_ignore(decision);
      return TRUE;
    }
  }
  return FALSE;
}

WebKitUserContentManager* bridge_content(DesktopHost& host) {
  WebKitUserContentManager* content = webkit_user_content_manager_new();
  const std::string allow = app_url("/*");
  const gchar* allow_list[] = {allow.c_str(), nullptr};
  WebKitUserScript* script =
      webkit_user_script_new(bridge_script(host.key).c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allow_list, nullptr);
  webkit_user_content_manager_add_script(content, script);
  webkit_user_script_unref(script);
  const std::string handler(kBridgeHandler);
  g_signal_connect(content, ("script-message-with-reply-received::" + handler).c_str(),
                   G_CALLBACK(on_page_message), &host);
  webkit_user_content_manager_register_script_message_handler_with_reply(content, handler.c_str(),
                                                                         nullptr);
  return content;
}

WebKitWebContext* app_context() {
  WebKitWebContext* context = webkit_web_context_new();
  const std::string scheme(kAppScheme);
  webkit_web_context_register_uri_scheme(context, scheme.c_str(), serve_asset, nullptr, nullptr);
  // Module scripts load only from a secure origin that allows CORS.
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
  return context;
}

// The page is painted by the processor, never composited through OpenGL. On a machine without a
// graphics card that GL is the system's software one: the page was slower with it (a tab switch
// took about 100 ms, against 40 ms, and its process used four times the processor time) and its
// compositor thread once crashed inside it. The page has nothing (3D, video, canvas) a GPU would
// speed up.
WebKitSettings* page_settings() {
  WebKitSettings* settings = webkit_settings_new();
  webkit_settings_set_hardware_acceleration_policy(settings,
                                                   WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  return settings;
}

// The window shows the program's icon from the icon set delivered with it, as its desktop entry
// does; the theme is told where that set is, so it is found in the build tree and under any
// installation prefix. Without the set (or without a theme to read it) the embedded logo stands in.
bool set_icon_from_icon_set(GtkWindow* window) {
  const auto icons = program_folder(ProgramFolder::Icons);
  if (!icons) return false;
  GtkIconTheme* theme = gtk_icon_theme_get_default();
  gtk_icon_theme_append_search_path(theme, icons->c_str());
  const std::string name(kAppId);
  if (!gtk_icon_theme_has_icon(theme, name.c_str())) return false;
  gtk_window_set_icon_name(window, name.c_str());
  return true;
}

void set_window_icon(GtkWindow* window) {
  if (set_icon_from_icon_set(window)) return;
  auto logo = find_asset(kProgramLogoAsset);
  if (!logo) return;
  GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
  if (gdk_pixbuf_loader_write(loader, reinterpret_cast<const guchar*>(logo->bytes.data()),
                              logo->bytes.size(), nullptr) &&
      gdk_pixbuf_loader_close(loader, nullptr)) {
    gtk_window_set_icon(window, gdk_pixbuf_loader_get_pixbuf(loader));
  }
  g_object_unref(loader);
}

// Each document the view commits is a new page: what was asked for the one before is not its.
void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
  if (event == WEBKIT_LOAD_COMMITTED) ++static_cast<DesktopHost*>(data)->page;
}

// The page's process ended (it crashed, or the system ended it): the view would keep its last
// picture and answer nothing. The keeper loads the page again in a new process, told why so it
// can say that the build being edited is gone, or gives it up when it keeps ending.
void on_page_process_ended(WebKitWebView*, WebKitWebProcessTerminationReason reason,
                           gpointer data) {
  auto& host = *static_cast<DesktopHost*>(data);
  ++host.page;
  host.keeper->process_ended(reason);
}

// View, Reload is the page's own, but for a page given up or one that does not answer
// (gtk_page_keeper.hpp).
void on_program_item(DesktopHost& host, std::string_view id) {
  if (id == kReloadItem) {
    host.keeper->reload(event_script(kMenuEvent, json_string(id)));
    return;
  }
  forward_menu_event(id);
}

}  // namespace

int run_desktop_window() {
  // Set only when the program started itself again after losing a page process at its start.
  const auto carried_ends = take_environment(kCarriedPageEnds);
  if (carried_ends) reap_children_of_previous_start();
  auto key = new_launch_key();
  if (!key) {
    std::fprintf(stderr, "%s\n", key.error().c_str());
    return 1;
  }
  // The desktop matches the window to the desktop entry named after this id (and so to its icon).
  g_set_prgname(std::string(kAppId).c_str());
  if (!gtk_init_check(nullptr, nullptr)) {
    std::fputs("cannot open the desktop window: no display (try vaz-planner --serve)\n", stderr);
    return 1;
  }
  DesktopHost host;
  host.key = *key;

  WebKitWebContext* context = app_context();
  WebKitUserContentManager* content = bridge_content(host);
  WebKitSettings* settings = page_settings();
  host.view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "settings",
                                           settings, "user-content-manager", content, nullptr));
  g_object_unref(context);
  g_object_unref(settings);
  g_object_unref(content);
  PageKeeper keeper(
      host.view, app_url(kPageStoppedPath),
      PageRestarts::from_carried(carried_ends.value_or(""), PageRestarts::Clock::now()));
  host.keeper = &keeper;
  const LostPageStart lost_page_start(keeper);
  g_signal_connect(host.view, "decide-policy", G_CALLBACK(on_decide_policy), nullptr);
  g_signal_connect(host.view, "load-changed", G_CALLBACK(on_load_changed), &host);
  g_signal_connect(host.view, "web-process-terminated", G_CALLBACK(on_page_process_ended), &host);

  host.window = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
  gtk_window_set_title(host.window, std::string(kProductTitle).c_str());
  gtk_window_set_default_size(host.window, kWidth, kHeight);
  set_window_icon(host.window);
  g_signal_connect(host.window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  GtkWidget* column = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  gtk_container_add(GTK_CONTAINER(host.window), column);
  keeper.start(app_url(kPagePath));

  // Seeding runs before the loop starts, so the page's first commands, which the loop delivers,
  // always see the seeded game data.
  seed_wiki_db_at_start();
  auto bar = build_menu_bar(host.window, host.view,
                            [&host](std::string_view id) { on_program_item(host, id); });
  if (!bar) {
    std::fprintf(stderr, "Failed to setup app: error encountered during setup hook: %s\n",
                 bar.error().c_str());
    return 1;
  }
  gtk_box_pack_start(GTK_BOX(column), *bar, FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(column), keeper.bar(), FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(column), GTK_WIDGET(host.view), TRUE, TRUE, 0);
  set_event_sink([&host](std::string_view name, std::string_view payload) {
    deliver_event(host, name, payload);
  });

  gtk_widget_show_all(GTK_WIDGET(host.window));
  keeper.take_focus();
  gtk_main();
  set_event_sink(nullptr);
  return 0;
}

}  // namespace vaz
