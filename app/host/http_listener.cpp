#include "app/host/http_listener.hpp"

#include <sys/resource.h>

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/host/watched_connection.hpp"
#include "engine/support/format.hpp"

namespace vaz {

namespace {

// Connections accepted in one turn of the main loop.
constexpr int kAcceptBatch = 8;

// Descriptors kept free for the program's own files (the databases, the page's imports).
constexpr rlim_t kReservedDescriptors = 64;

size_t connection_cap(size_t wanted) {
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return wanted;
  // A table too small for the reserve is used whole: running out is handled anyway.
  const rlim_t usable = limit.rlim_cur > 2 * kReservedDescriptors
                            ? limit.rlim_cur - kReservedDescriptors
                            : limit.rlim_cur;
  return std::min<size_t>(wanted, usable);
}

std::string take_message(GError* error) {
  std::string text = error ? error->message : "unknown error";
  g_clear_error(&error);
  return text;
}

uint16_t peer_port(GSocketAddress* address) {
  return G_IS_INET_SOCKET_ADDRESS(address)
             ? g_inet_socket_address_get_port(G_INET_SOCKET_ADDRESS(address))
             : 0;
}

}  // namespace

// An open connection, the stream the server reads it through, and the request the server last
// started on it.
struct OpenConnection {
  OpenConnection(GSocketConnection* c, GIOStream* s) : connection(c), stream(s) {
    g_weak_ref_init(&request, nullptr);
  }
  ~OpenConnection() { g_weak_ref_clear(&request); }
  OpenConnection(const OpenConnection&) = delete;
  OpenConnection& operator=(const OpenConnection&) = delete;

  GSocketConnection* connection;
  GIOStream* stream;
  GWeakRef request;
};

struct HttpListener::State {
  SoupServer* server = nullptr;
  GSocket* socket = nullptr;
  ListenerLimits limits;
  std::string head_too_large;
  GSource* accepting = nullptr;  // null while paused
  guint retry = 0;
  // Every open connection, by its peer's port (unique on loopback among open connections): the
  // server does not hand out the socket of a connection it was given as a stream.
  std::unordered_map<uint16_t, OpenConnection> connections;
  std::unordered_map<SoupServerMessage*, guint> request_deadlines;
  std::vector<gulong> server_handlers;

  ~State() {
    for (const auto& [port, c] : connections) {
      watched_connection_forget(c.stream);
      g_object_weak_unref(G_OBJECT(c.connection), connection_gone, this);
    }
    for (const auto& [msg, source] : request_deadlines) {
      g_source_remove(source);
      g_object_weak_unref(G_OBJECT(msg), message_gone, this);
    }
    for (gulong handler : server_handlers) g_signal_handler_disconnect(server, handler);
    if (retry) g_source_remove(retry);
    stop_accepting();
    if (socket) {
      g_socket_close(socket, nullptr);
      g_object_unref(socket);
    }
  }

  static gboolean socket_ready(GSocket*, GIOCondition, gpointer data) {
    return static_cast<State*>(data)->accept_waiting();
  }

  void start_accepting() {
    if (accepting) return;
    accepting = g_socket_create_source(socket, G_IO_IN, nullptr);
    // A socket source calls its callback as a GSocketSourceFunc; GLib's G_SOURCE_FUNC casts it
    // through the generic function type, as GLib documents for such sources.
    g_source_set_callback(accepting, G_SOURCE_FUNC(socket_ready), this, nullptr);
    g_source_attach(accepting, nullptr);
  }

  void stop_accepting() {
    if (!accepting) return;
    g_source_destroy(accepting);
    g_source_unref(accepting);
    accepting = nullptr;
  }

  // Accepts what the kernel has queued, up to the cap. Returns whether to keep watching.
  gboolean accept_waiting() {
    // A request already waiting on a new connection is served during its hand-over, so clients
    // that connect again and again would keep this loop going and starve every connection
    // accepted before; a few at a time, then the others' turn.
    for (int batch = 0; connections.size() < limits.max_connections; ++batch) {
      if (batch == kAcceptBatch) return G_SOURCE_CONTINUE;
      GError* error = nullptr;
      GSocket* accepted = g_socket_accept(socket, nullptr, &error);
      if (!accepted) {
        const bool drained = g_error_matches(error, G_IO_ERROR, G_IO_ERROR_WOULD_BLOCK);
        g_clear_error(&error);
        if (drained) return G_SOURCE_CONTINUE;
        // Out of descriptors (or memory): the connection stays queued, so the socket stays
        // readable; watching it now would spin. Try again shortly.
        pause_accepting();
        retry = g_timeout_add(
            static_cast<guint>(limits.retry_after_exhaustion.count()),
            +[](gpointer data) {
              auto* state = static_cast<State*>(data);
              state->retry = 0;
              state->start_accepting();
              return G_SOURCE_REMOVE;
            },
            this);
        return G_SOURCE_REMOVE;
      }
      hand_over(accepted);
    }
    // At the cap: the next closing connection starts accepting again.
    pause_accepting();
    return G_SOURCE_REMOVE;
  }

  // Called from the source's own callback, which then returns G_SOURCE_REMOVE.
  void pause_accepting() {
    g_source_unref(accepting);
    accepting = nullptr;
  }

  // A peer that reset its connection while it waited in the queue is accepted all the same, but
  // without a peer its addresses are gone: there is nothing to serve, and the server takes no
  // connection without them. Such a connection is closed quietly.
  void hand_over(GSocket* accepted) {
    GSocketAddress* local = g_socket_get_local_address(accepted, nullptr);
    GSocketAddress* remote = g_socket_get_remote_address(accepted, nullptr);
    if (local && remote) {
      serve(accepted, local, remote);
    } else {
      g_socket_close(accepted, nullptr);
    }
    g_object_unref(accepted);
    if (local) g_object_unref(local);
    if (remote) g_object_unref(remote);
  }

  void serve(GSocket* accepted, GSocketAddress* local, GSocketAddress* remote) {
    g_socket_set_timeout(accepted, static_cast<guint>(limits.idle_timeout.count()));
    GSocketConnection* connection = g_socket_connection_factory_create_connection(accepted);
    // Known before the server sees it: a request already waiting is served at once.
    const uint16_t port = peer_port(remote);
    GIOStream* stream = watched_connection_new(connection, [this, port, connection](bool sending) {
      before_close(port, connection, sending);
    });
    connections.erase(port);
    connections.try_emplace(port, connection, stream);
    if (soup_server_accept_iostream(server, stream, local, remote, nullptr)) {
      g_object_weak_ref(G_OBJECT(connection), connection_gone, this);
    } else {
      watched_connection_forget(stream);
      connections.erase(port);
    }
    g_object_unref(stream);
    g_object_unref(connection);
  }

  static void connection_gone(gpointer data, GObject* connection) {
    auto* state = static_cast<State*>(data);
    std::erase_if(state->connections, [&](const auto& entry) {
      return G_OBJECT(entry.second.connection) == connection;
    });
    if (state->connections.size() < state->limits.max_connections && !state->retry) {
      state->start_accepting();
    }
  }

  void watch_requests() {
    server_handlers.push_back(
        g_signal_connect(server, "request-started", G_CALLBACK(request_started), this));
    for (const char* done : {"request-read", "request-finished", "request-aborted"}) {
      server_handlers.push_back(g_signal_connect(server, done, G_CALLBACK(request_done), this));
    }
  }

  // The server starts a request as soon as a connection is accepted, and drops it unannounced
  // when the connection closes before a request arrives; the deadline goes with the message.
  static void request_started(SoupServer*, SoupServerMessage* msg, gpointer data) {
    auto* state = static_cast<State*>(data);
    if (OpenConnection* open = state->connection_of(msg)) g_weak_ref_set(&open->request, msg);
    struct Deadline {
      State* state;
      SoupServerMessage* msg;
    };
    const guint source = g_timeout_add_seconds_full(
        G_PRIORITY_DEFAULT, static_cast<guint>(state->limits.request_timeout.count()),
        +[](gpointer p) {
          const auto& d = *static_cast<Deadline*>(p);
          d.state->forget_deadline(d.msg, false);
          d.state->drop(d.msg);
          return G_SOURCE_REMOVE;
        },
        new Deadline{state, msg}, +[](gpointer p) { delete static_cast<Deadline*>(p); });
    state->forget_deadline(msg, true);
    state->request_deadlines[msg] = source;
    g_object_weak_ref(G_OBJECT(msg), message_gone, state);
  }

  static void request_done(SoupServer*, SoupServerMessage* msg, gpointer data) {
    static_cast<State*>(data)->forget_deadline(msg, true);
  }

  static void message_gone(gpointer data, GObject* msg) {
    auto& deadlines = static_cast<State*>(data)->request_deadlines;
    auto it = deadlines.find(reinterpret_cast<SoupServerMessage*>(msg));
    if (it == deadlines.end()) return;
    g_source_remove(it->second);
    deadlines.erase(it);
  }

  OpenConnection* connection_of(SoupServerMessage* msg) {
    auto it = connections.find(peer_port(soup_server_message_get_remote_address(msg)));
    return it == connections.end() ? nullptr : &it->second;
  }

  GSocket* socket_of(SoupServerMessage* msg) const {
    auto it = connections.find(peer_port(soup_server_message_get_remote_address(msg)));
    return it == connections.end() ? nullptr
                                   : g_socket_connection_get_socket(it->second.connection);
  }

  // The server reads a head up to its limit and, past it, fails the request and closes the
  // connection with nothing written. That shows here as a request that never got its method,
  // failed (500) while its client was still sending: every other unread request that fails
  // follows the client's end, a failed read or a time-out. The answer is written once, without
  // waiting: a client that does not read it loses it, and holds nothing up.
  void before_close(uint16_t port, GSocketConnection* connection, bool client_sending) {
    auto it = connections.find(port);
    if (!client_sending || it == connections.end() || it->second.connection != connection) return;
    auto* request = static_cast<SoupServerMessage*>(g_weak_ref_get(&it->second.request));
    if (!request) return;
    const bool head_refused =
        !soup_server_message_get_method(request) &&
        soup_server_message_get_status(request) == SOUP_STATUS_INTERNAL_SERVER_ERROR;
    g_object_unref(request);
    if (!head_refused) return;
    GSocket* socket = g_socket_connection_get_socket(connection);
    g_socket_send_with_blocking(socket, head_too_large.data(), head_too_large.size(), FALSE,
                                nullptr, nullptr);
    g_socket_shutdown(socket, FALSE, TRUE, nullptr);
  }

  // Shutting the socket down (rather than closing it) lets the server see the end of the
  // connection and close the descriptor itself.
  void drop(SoupServerMessage* msg) const {
    if (GSocket* socket = socket_of(msg)) g_socket_shutdown(socket, TRUE, TRUE, nullptr);
  }

  // Stops watching `msg`; `cancel` also removes its timer (not when the timer itself fires).
  void forget_deadline(SoupServerMessage* msg, bool cancel) {
    auto it = request_deadlines.find(msg);
    if (it == request_deadlines.end()) return;
    if (cancel) g_source_remove(it->second);
    g_object_weak_unref(G_OBJECT(msg), message_gone, this);
    request_deadlines.erase(it);
  }
};

Result<std::unique_ptr<HttpListener>> HttpListener::listen(SoupServer* server, uint16_t port,
                                                           std::string head_too_large,
                                                           ListenerLimits limits) {
  auto state = std::make_unique<State>();
  state->server = server;
  state->head_too_large = std::move(head_too_large);
  limits.max_connections = connection_cap(limits.max_connections);
  state->limits = limits;
  GError* error = nullptr;
  state->socket =
      g_socket_new(G_SOCKET_FAMILY_IPV4, G_SOCKET_TYPE_STREAM, G_SOCKET_PROTOCOL_TCP, &error);
  if (!state->socket) return fail(take_message(error));
  GInetAddress* loopback = g_inet_address_new_loopback(G_SOCKET_FAMILY_IPV4);
  GSocketAddress* address = g_inet_socket_address_new(loopback, port);
  g_object_unref(loopback);
  const bool bound = g_socket_bind(state->socket, address, TRUE, &error);
  g_object_unref(address);
  if (!bound) return fail(take_message(error));
  g_socket_set_blocking(state->socket, FALSE);
  g_socket_set_listen_backlog(state->socket, 128);
  if (!g_socket_listen(state->socket, &error)) return fail(take_message(error));
  GSocketAddress* local = g_socket_get_local_address(state->socket, &error);
  if (!local) return fail(take_message(error));
  const uint16_t bound_port = g_inet_socket_address_get_port(G_INET_SOCKET_ADDRESS(local));
  g_object_unref(local);
  state->watch_requests();
  state->start_accepting();
  return std::unique_ptr<HttpListener>(new HttpListener(std::move(state), bound_port));
}

HttpListener::HttpListener(std::unique_ptr<State> state, uint16_t port)
    : state_(std::move(state)), port_(port) {}

HttpListener::~HttpListener() = default;

GSocket* HttpListener::socket_of(SoupServerMessage* msg) const {
  return state_->socket_of(msg);
}

void HttpListener::drop_connection(SoupServerMessage* msg) const {
  state_->drop(msg);
}

}  // namespace vaz
