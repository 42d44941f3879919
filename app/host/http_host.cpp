#include "app/host/http_host.hpp"

#include <glib-unix.h>
#include <libsoup/soup.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "app/host/assets.hpp"
#include "app/host/events.hpp"
#include "app/host/http_listener.hpp"
#include "app/host/invoke.hpp"
#include "app/host/launch_key.hpp"
#include "app/host/menu_json.hpp"
#include "app/host/seeding.hpp"
#include "app/platform/input_limit.hpp"
#include "app/platform/launcher.hpp"
#include "engine/support/format.hpp"
#include "engine/support/json_writer.hpp"

namespace vaz {

namespace {

// Larger than any build, spell-set or loot-filter list the page sends, small enough that a
// careless client cannot make the planner hold gigabytes: the program's one input limit.
constexpr goffset kMaxBodyBytes = kMaxReadFileBytes;

// The status for a request head too large to take (RFC 6585), which the server's own table of
// statuses does not have.
constexpr guint kHeadTooLarge = 431;
constexpr std::string_view kHeadTooLargePhrase = "Request Header Fields Too Large";

// Events queued for a reader that does not read them are dropped with the reader past this.
constexpr size_t kMaxEventBacklogBytes = 256 * 1024;

constexpr std::string_view kInvokePrefix = "/invoke/";
constexpr std::string_view kMenuPrefix = "/menu/";
constexpr std::string_view kEventsPath = "/events";
constexpr std::string_view kOpenedPath = "/test/opened";
// A browser has no native menu: the page asks for the menu bar's model here and draws it.
constexpr std::string_view kMenuModelPath = "/menu.json";
// Browsers ask for the tab's icon here unasked.
constexpr std::string_view kFaviconPath = "/favicon.ico";

// An open event stream, holding a reference to its message, the bytes queued on it that have not
// been written yet, and the watch that notices the reader going away between events.
struct EventStream {
  SoupServerMessage* msg;
  size_t unwritten = 0;
  guint reader_gone_watch = 0;
};

struct HttpHost {
  std::string key;
  uint16_t port = 0;
  std::string authority;  // what the Host header must say
  std::string origin;     // what an Origin header, when sent, must say
  bool test_hooks = false;
  std::vector<EventStream> streams;
  const HttpListener* listener = nullptr;
};

// Every answer replaces the refusal each request starts with (see start_with_a_refusal).
void set_status(SoupServerMessage* msg, guint status) {
  soup_message_body_truncate(soup_server_message_get_response_body(msg));
  soup_server_message_set_status(msg, status, nullptr);
  auto* headers = soup_server_message_get_response_headers(msg);
  soup_message_headers_replace(headers, "Cache-Control", "no-store");
  soup_message_headers_replace(headers, "X-Content-Type-Options", "nosniff");
}

void respond(SoupServerMessage* msg, guint status, std::string_view content_type,
             std::string_view body) {
  set_status(msg, status);
  soup_server_message_set_response(msg, std::string(content_type).c_str(), SOUP_MEMORY_COPY,
                                   body.data(), body.size());
}

void respond_json(SoupServerMessage* msg, guint status, std::string_view json) {
  respond(msg, status, "application/json", json);
}

// A command's answer can be megabytes (the item list of a class): the response takes the text
// over instead of copying it.
void respond_answer(SoupServerMessage* msg, guint status, std::string&& json) {
  set_status(msg, status);
  soup_message_headers_set_content_type(soup_server_message_get_response_headers(msg),
                                        "application/json", nullptr);
  auto* owned = new std::string(std::move(json));
  GBytes* bytes = g_bytes_new_with_free_func(
      owned->data(), owned->size(), +[](gpointer text) { delete static_cast<std::string*>(text); },
      owned);
  soup_message_body_append_bytes(soup_server_message_get_response_body(msg), bytes);
  g_bytes_unref(bytes);
}

void refuse(SoupServerMessage* msg, guint status, std::string_view why) {
  respond_json(msg, status, json_string(format("the planner refused the request: {}", why)));
}

std::string_view header(SoupServerMessage* msg, const char* name) {
  const char* value =
      soup_message_headers_get_one(soup_server_message_get_request_headers(msg), name);
  return value ? std::string_view(value) : std::string_view();
}

bool has_header(SoupServerMessage* msg, const char* name) {
  return soup_message_headers_get_one(soup_server_message_get_request_headers(msg), name) !=
         nullptr;
}

// How many times a header is given; a repeated one cannot be checked by its last value alone.
int header_count(SoupServerMessage* msg, const char* name) {
  struct Count {
    const char* name;
    int n = 0;
  } count{name};
  soup_message_headers_foreach(
      soup_server_message_get_request_headers(msg),
      +[](const char* each, const char*, gpointer data) {
        auto& c = *static_cast<Count*>(data);
        if (g_ascii_strcasecmp(each, c.name) == 0) ++c.n;
      },
      &count);
  return count.n;
}

// A request line with an absolute URI names its own host, which must be this one too.
bool names_this_host(const HttpHost& host, SoupServerMessage* msg) {
  GUri* uri = soup_server_message_get_uri(msg);
  const char* name = uri ? g_uri_get_host(uri) : nullptr;
  return name && std::string_view(name) == "127.0.0.1" && g_uri_get_port(uri) == host.port;
}

// Digits only; an absent header (empty) passes.
bool is_plain_number(std::string_view text) {
  return std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; });
}

// Read from the header's own digits: the server's count of a length past 2^63 wraps round to a
// negative one, which no limit catches, and the body then reads as empty.
bool is_past_the_limit(std::string_view digits) {
  const auto first = digits.find_first_not_of('0');
  if (first == std::string_view::npos) return false;
  digits.remove_prefix(first);
  if (digits.size() > std::numeric_limits<goffset>::digits10) return true;
  goffset length = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), length);
  return length > kMaxBodyBytes;
}

bool starts_with(std::string_view path, std::string_view prefix) {
  return path.starts_with(prefix);
}

// Calls that reach commands or events need the key; assets do not.
bool is_call(std::string_view path) {
  return starts_with(path, kInvokePrefix) || path == kEventsPath ||
         starts_with(path, kMenuPrefix) || path == kOpenedPath;
}

std::string_view query_key(GHashTable* query) {
  if (!query) return {};
  const auto* value = static_cast<const char*>(g_hash_table_lookup(query, "key"));
  return value ? std::string_view(value) : std::string_view();
}

// A refused request's body is still read off the connection (HTTP/1.1 has no other way to answer
// it) but never kept, so no caller can make the planner hold more than one read buffer.
void refuse_early(SoupServerMessage* msg, guint status, std::string_view why) {
  soup_message_body_set_accumulate(soup_server_message_get_request_body(msg), FALSE);
  refuse(msg, status, why);
}

// A refusal written straight to the connection, which then closes, for a request the server
// does not answer itself.
std::string closing_refusal(guint status, std::string_view phrase, std::string_view why) {
  const std::string body = json_string(format("the planner refused the request: {}", why));
  return format(
      "HTTP/1.1 {} {}\r\nContent-Type: application/json\r\nContent-Length: {}\r\n"
      "Cache-Control: no-store\r\nX-Content-Type-Options: nosniff\r\nConnection: "
      "close\r\n\r\n{}",
      status, phrase, body.size(), body);
}

// A body past the limit is not read at all: it may never end. The connection is taken from the
// server, answered and closed, so nothing after the head is taken for a request.
void refuse_and_close(const HttpHost& host, SoupServerMessage* msg, guint status,
                      std::string_view why) {
  GSocket* socket = host.listener->socket_of(msg);
  GIOStream* stream = soup_server_message_steal_connection(msg);
  // Without the connection the refusal is still the answer: the body is read off and dropped.
  if (!stream) return refuse_early(msg, status, why);
  const std::string answer = closing_refusal(status, soup_status_get_phrase(status), why);
  g_output_stream_write_all(g_io_stream_get_output_stream(stream), answer.data(), answer.size(),
                            nullptr, nullptr, nullptr);
  // The client reads the answer to its end; the server's side then closes.
  if (socket) g_socket_shutdown(socket, FALSE, TRUE, nullptr);
  g_io_stream_close(stream, nullptr, nullptr);
  g_object_unref(stream);
}

// Every check that can refuse a request runs here, after the headers and before the body.
void check_request(SoupServer*, SoupServerMessage* msg, const char* path_c, GHashTable* query,
                   gpointer data) {
  const auto& host = *static_cast<HttpHost*>(data);
  const std::string_view path = path_c;
  // A page from another site reaching 127.0.0.1 through its own host name (DNS rebinding) shows
  // itself by the Host header; a cross-site request by its Origin.
  for (const char* once : {"Host", "Origin", "X-Vaz-Key"}) {
    if (header_count(msg, once) > 1) {
      return refuse_early(msg, SOUP_STATUS_BAD_REQUEST, format("more than one {} header", once));
    }
  }
  if (header(msg, "Host") != host.authority || !names_this_host(host, msg))
    return refuse_early(msg, SOUP_STATUS_FORBIDDEN, "wrong Host");
  if (has_header(msg, "Origin") && header(msg, "Origin") != host.origin) {
    return refuse_early(msg, SOUP_STATUS_FORBIDDEN, "foreign Origin");
  }
  if (is_call(path)) {
    const std::string_view given =
        path == kEventsPath ? query_key(query) : header(msg, "X-Vaz-Key");
    if (!key_matches(host.key, given))
      return refuse_early(msg, SOUP_STATUS_FORBIDDEN, "wrong or missing key");
  }
  // A body length given twice or not as one plain number leaves the end of the body, and so the
  // start of the next request on the connection, unknown.
  if (header_count(msg, "Content-Length") > 1 || !is_plain_number(header(msg, "Content-Length"))) {
    return refuse_early(msg, SOUP_STATUS_BAD_REQUEST, "the Content-Length is not valid");
  }
  if (is_past_the_limit(header(msg, "Content-Length"))) {
    return refuse_and_close(host, msg, SOUP_STATUS_REQUEST_ENTITY_TOO_LARGE,
                            format("the body is larger than {} MiB", kMaxBodyBytes >> 20));
  }
  auto* headers = soup_server_message_get_request_headers(msg);
  const auto encoding = soup_message_headers_get_encoding(headers);
  if (encoding == SOUP_ENCODING_CHUNKED || encoding == SOUP_ENCODING_EOF) {
    return refuse_early(msg, SOUP_STATUS_LENGTH_REQUIRED, "the body needs a Content-Length");
  }
}

// The server answers some requests itself, before any handler, with an empty body: a request line,
// Host or path it cannot make a URI of (400), an Expect it does not know (417), an HTTP version
// past 1.1 (505), and, after the head, a path whose escapes do not decode or that climbs with ".."
// (400). Each request starts with a refusal that is true of them all, which every answer of ours
// replaces; the path's kind is named more closely once the request is read.
constexpr std::string_view kNotHttp =
    "the request line or one of its headers cannot be read as HTTP/1.1";

const std::string& not_http_refusal() {
  static const std::string text =
      json_string(format("the planner refused the request: {}", kNotHttp));
  return text;
}

void start_with_a_refusal(SoupServer*, SoupServerMessage* msg, gpointer) {
  const std::string& body = not_http_refusal();
  soup_server_message_set_response(msg, "application/json", SOUP_MEMORY_STATIC, body.data(),
                                   body.size());
  auto* headers = soup_server_message_get_response_headers(msg);
  soup_message_headers_replace(headers, "Cache-Control", "no-store");
  soup_message_headers_replace(headers, "X-Content-Type-Options", "nosniff");
}

bool still_the_first_refusal(SoupServerMessage* msg) {
  GBytes* chunk = soup_message_body_get_chunk(soup_server_message_get_response_body(msg), 0);
  if (!chunk) return false;
  gsize size = 0;
  const auto* data = static_cast<const char*>(g_bytes_get_data(chunk, &size));
  const bool same = std::string_view(data ? data : "", size) == not_http_refusal();
  g_bytes_unref(chunk);
  return same;
}

std::string_view why_the_path_is_refused(std::string_view path) {
  char* decoded = g_uri_unescape_string(std::string(path).c_str(), nullptr);
  if (!decoded) return "the path has a % escape that is broken or stands for a NUL";
  const std::string_view text = decoded;
  const bool climbs = text.find("/../") != std::string_view::npos || text.ends_with("/..");
  g_free(decoded);
  return climbs ? "the path climbs with \"..\"" : kNotHttp;
}

void explain_refusal(SoupServer*, SoupServerMessage* msg, gpointer) {
  if (soup_server_message_get_status(msg) != SOUP_STATUS_BAD_REQUEST) return;
  GUri* uri = soup_server_message_get_uri(msg);
  const char* path = uri ? g_uri_get_path(uri) : nullptr;
  if (path && still_the_first_refusal(msg)) {
    const std::string_view why = why_the_path_is_refused(path);
    if (why != kNotHttp) refuse(msg, SOUP_STATUS_BAD_REQUEST, why);
  }
}

std::string request_body(SoupServerMessage* msg) {
  GBytes* bytes = soup_message_body_flatten(soup_server_message_get_request_body(msg));
  gsize size = 0;
  const auto* data = static_cast<const char*>(g_bytes_get_data(bytes, &size));
  std::string body(data ? data : "", size);
  g_bytes_unref(bytes);
  return body;
}

// The part of the path after `prefix`, percent-decoded; nothing when it does not decode.
std::optional<std::string> path_name(std::string_view path, std::string_view prefix) {
  const std::string encoded(path.substr(prefix.size()));
  char* decoded = g_uri_unescape_string(encoded.c_str(), nullptr);
  if (!decoded) return std::nullopt;
  std::string name(decoded);
  g_free(decoded);
  return name;
}

void serve_invoke(SoupServerMessage* msg, std::string_view path) {
  auto name = path_name(path, kInvokePrefix);
  if (!name)
    return respond_json(msg, SOUP_STATUS_BAD_REQUEST, json_string("the command name is not valid"));
  auto outcome = invoke_command_text(*name, request_body(msg));
  switch (outcome.kind) {
    case InvokeOutcome::Kind::Answer:
      return respond_answer(msg, SOUP_STATUS_OK, std::move(outcome.json));
    case InvokeOutcome::Kind::Error:
      return respond_answer(msg, SOUP_STATUS_BAD_REQUEST, std::move(outcome.json));
    case InvokeOutcome::Kind::NotFound:
      return respond_answer(msg, SOUP_STATUS_NOT_FOUND, std::move(outcome.json));
  }
}

void forget_stream(SoupServerMessage* msg, gpointer data) {
  auto& streams = static_cast<HttpHost*>(data)->streams;
  if (auto it = std::ranges::find(streams, msg, &EventStream::msg); it != streams.end()) {
    if (it->reader_gone_watch) g_source_remove(it->reader_gone_watch);
    streams.erase(it);
    g_signal_handlers_disconnect_by_data(msg, data);
    g_object_unref(msg);
  }
}

// Cuts the stream's connection and ends its body, so that the server, trying to write the end,
// finds the connection gone and closes it (a paused stream would otherwise hold it).
void end_stream(HttpHost& host, SoupServerMessage* msg) {
  host.listener->drop_connection(msg);
  soup_message_body_complete(soup_server_message_get_response_body(msg));
  soup_server_message_unpause(msg);
  forget_stream(msg, &host);
}

// Between events the server neither reads nor writes the stream, so a reader that has gone
// (a closed or reloaded page) would hold its connection until the next event. A reader sends
// nothing after its request: anything readable on the socket, its end included, drops it.
void watch_for_reader_gone(HttpHost& host, SoupServerMessage* msg) {
  GSocket* socket = host.listener->socket_of(msg);
  if (!socket) return;
  struct Watch {
    HttpHost* host;
    SoupServerMessage* msg;
  };
  host.streams.back().reader_gone_watch = g_unix_fd_add_full(
      G_PRIORITY_DEFAULT, g_socket_get_fd(socket), GIOCondition(G_IO_IN | G_IO_HUP | G_IO_ERR),
      +[](int, GIOCondition, gpointer data) {
        const auto& w = *static_cast<Watch*>(data);
        auto& streams = w.host->streams;
        if (auto it = std::ranges::find(streams, w.msg, &EventStream::msg); it != streams.end()) {
          it->reader_gone_watch = 0;  // this source ends with this call
          end_stream(*w.host, w.msg);
        }
        return G_SOURCE_REMOVE;
      },
      new Watch{&host, msg}, +[](gpointer data) { delete static_cast<Watch*>(data); });
}

void open_event_stream(HttpHost& host, SoupServerMessage* msg) {
  set_status(msg, SOUP_STATUS_OK);
  auto* headers = soup_server_message_get_response_headers(msg);
  soup_message_headers_set_content_type(headers, "text/event-stream", nullptr);
  soup_message_headers_set_encoding(headers, SOUP_ENCODING_CHUNKED);
  soup_message_headers_replace(headers, "Cache-Control", "no-store");
  auto* body = soup_server_message_get_response_body(msg);
  soup_message_body_set_accumulate(body, FALSE);
  constexpr std::string_view kHello = ": events\n\n";
  soup_message_body_append(body, SOUP_MEMORY_STATIC, kHello.data(), kHello.size());
  host.streams.push_back({SOUP_SERVER_MESSAGE(g_object_ref(msg))});
  watch_for_reader_gone(host, msg);
  g_signal_connect(msg, "finished", G_CALLBACK(forget_stream), &host);
  g_signal_connect(msg, "disconnected", G_CALLBACK(forget_stream), &host);
  g_signal_connect(msg, "wrote-body-data",
                   G_CALLBACK(+[](SoupServerMessage* m, guint size, gpointer data) {
                     auto& streams = static_cast<HttpHost*>(data)->streams;
                     auto it = std::ranges::find(streams, m, &EventStream::msg);
                     if (it != streams.end())
                       it->unwritten -= std::min<size_t>(it->unwritten, size);
                   }),
                   &host);
}

void send_event(HttpHost& host, std::string_view name, std::string_view payload_json) {
  const std::string text = format("event: {}\ndata: {}\n\n", name, payload_json);
  std::vector<SoupServerMessage*> stalled;
  for (auto& stream : host.streams) {
    if (stream.unwritten + text.size() > kMaxEventBacklogBytes) {
      stalled.push_back(stream.msg);
      continue;
    }
    stream.unwritten += text.size();
    soup_message_body_append(soup_server_message_get_response_body(stream.msg), SOUP_MEMORY_COPY,
                             text.data(), text.size());
    soup_server_message_unpause(stream.msg);
  }
  for (SoupServerMessage* msg : stalled) end_stream(host, msg);
}

void serve_test_hook(const HttpHost& host, SoupServerMessage* msg, std::string_view path) {
  if (!host.test_hooks)
    return respond_json(msg, SOUP_STATUS_NOT_FOUND, json_string("no such hook"));
  if (path == kOpenedPath) return respond_json(msg, SOUP_STATUS_OK, to_json(recorded_launches()));
  auto id = path_name(path, kMenuPrefix);
  if (!id)
    return respond_json(msg, SOUP_STATUS_BAD_REQUEST, json_string("the menu id is not valid"));
  forward_menu_event(*id);
  respond_json(msg, SOUP_STATUS_OK, "null");
}

void serve_asset(SoupServerMessage* msg, std::string_view path) {
  auto asset = find_asset(path);
  if (!asset) return respond(msg, SOUP_STATUS_NOT_FOUND, "text/plain; charset=utf-8", "not found");
  respond(msg, SOUP_STATUS_OK, asset->mime, asset->bytes);
  soup_message_headers_replace(soup_server_message_get_response_headers(msg), "X-Frame-Options",
                               "DENY");
}

void handle_request(SoupServer*, SoupServerMessage* msg, const char* path_c, GHashTable*,
                    gpointer data) {
  auto& host = *static_cast<HttpHost*>(data);
  if (soup_server_message_get_status(msg) != 0) return;  // refused before the body
  const std::string_view path = path_c;
  const std::string_view method = soup_server_message_get_method(msg);
  const bool post = method == "POST";
  const bool get = method == "GET" || method == "HEAD";
  if (post && starts_with(path, kInvokePrefix)) return serve_invoke(msg, path);
  if (post && (starts_with(path, kMenuPrefix) || path == kOpenedPath)) {
    return serve_test_hook(host, msg, path);
  }
  if (get && path == kEventsPath) return open_event_stream(host, msg);
  if (get && path == kMenuModelPath) return respond_json(msg, SOUP_STATUS_OK, menu_json());
  if (get && path == kFaviconPath) return serve_asset(msg, kProgramLogoAsset);
  if (get && !is_call(path)) return serve_asset(msg, path);
  respond_json(msg, SOUP_STATUS_METHOD_NOT_ALLOWED, json_string("method not allowed"));
}

std::optional<uint16_t> parse_port(std::string_view text) {
  unsigned value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value > 65535) return std::nullopt;
  return static_cast<uint16_t>(value);
}

}  // namespace

Result<HttpHostOptions> read_http_host_options(std::span<const std::string_view> args) {
  HttpHostOptions options;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--test-hooks") {
      options.test_hooks = true;
    } else if (args[i] == "--port" && i + 1 < args.size()) {
      auto port = parse_port(args[++i]);
      if (!port) return fail(format("the port {} is not a number from 0 to 65535", args[i]));
      options.port = *port;
    } else {
      return fail(format("unknown option {}; usage: vaz-planner --serve [--port N] [--test-hooks]",
                         args[i]));
    }
  }
  return options;
}

int run_http_host(const HttpHostOptions& options) {
  auto key = new_launch_key();
  if (!key) {
    std::fprintf(stderr, "%s\n", key.error().c_str());
    return 1;
  }
  if (options.test_hooks) record_launches_instead();
  seed_wiki_db_at_start();

  HttpHost host;
  host.key = *key;
  host.test_hooks = options.test_hooks;
  std::unique_ptr<SoupServer, decltype(&g_object_unref)> server(
      SOUP_SERVER(g_object_new(SOUP_TYPE_SERVER, nullptr)), g_object_unref);
  g_signal_connect(server.get(), "request-started", G_CALLBACK(start_with_a_refusal), nullptr);
  g_signal_connect(server.get(), "request-read", G_CALLBACK(explain_refusal), nullptr);
  soup_server_add_early_handler(server.get(), nullptr, check_request, &host, nullptr);
  soup_server_add_handler(server.get(), nullptr, handle_request, &host, nullptr);
  // One status for a long line and for long headers: the limit is on the two together.
  auto listener =
      HttpListener::listen(server.get(), options.port,
                           closing_refusal(kHeadTooLarge, kHeadTooLargePhrase,
                                           "the request line and headers are larger than 64 KiB"));
  if (!listener) {
    std::fprintf(stderr, "cannot listen on 127.0.0.1:%u: %s\n", unsigned(options.port),
                 listener.error().c_str());
    return 1;
  }
  host.listener = listener->get();
  host.port = (*listener)->port();
  host.authority = format("127.0.0.1:{}", host.port);
  host.origin = "http://" + host.authority;
  set_event_sink([&host](std::string_view name, std::string_view payload) {
    send_event(host, name, payload);
  });

  std::printf("http://%s/?key=%s\n", host.authority.c_str(), host.key.c_str());
  std::fflush(stdout);

  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
  g_main_loop_run(loop);
  g_main_loop_unref(loop);
  set_event_sink(nullptr);
  return 0;
}

}  // namespace vaz
