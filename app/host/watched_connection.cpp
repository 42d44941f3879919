/*
 * Wraps an accepted socket connection in a GIOStream whose input is a filter stream that records,
 * after each read, whether that read gave the client's bytes. Blocking and nonblocking reads both
 * pass through the filter to the socket's own input stream, while writes go straight to the
 * socket's output stream. Closing, sync or async, first runs the stored callback with that record
 * and only then closes the socket, so the callback can still write a last answer.
 * watched_connection_forget drops the callback, and a later close skips it.
 */
#include "app/host/watched_connection.hpp"

#include <utility>

// GObject types are declared the C way, with the names and prefixes GLib's type macros expect.
extern "C" {

struct VazWatchedInput {
  GFilterInputStream parent;
  // FALSE until a read settles it; then it holds the result of the latest read that neither asked
  // for zero bytes nor would have blocked.
  gboolean client_sending;
};

struct VazWatchedInputClass {
  GFilterInputStreamClass parent_class;
};

struct VazWatchedConnection {
  GIOStream parent;
  GSocketConnection* connection;
  GInputStream* input;
  // Owned heap copy of the callback; it becomes null once called or forgotten, which keeps the
  // call to at most one.
  vaz::BeforeClose* before_close;
};

struct VazWatchedConnectionClass {
  GIOStreamClass parent_class;
};
}

namespace {

void vaz_watched_input_pollable_init(GPollableInputStreamInterface* iface);

G_DEFINE_TYPE_WITH_CODE(VazWatchedInput, vaz_watched_input, G_TYPE_FILTER_INPUT_STREAM,
                        G_IMPLEMENT_INTERFACE(G_TYPE_POLLABLE_INPUT_STREAM,
                                              vaz_watched_input_pollable_init))

G_DEFINE_TYPE(VazWatchedConnection, vaz_watched_connection, G_TYPE_IO_STREAM)

VazWatchedInput* as_input(gpointer stream) {
  return G_TYPE_CHECK_INSTANCE_CAST(stream, vaz_watched_input_get_type(), VazWatchedInput);
}

VazWatchedConnection* as_connection(gpointer stream) {
  return G_TYPE_CHECK_INSTANCE_CAST(stream, vaz_watched_connection_get_type(),
                                    VazWatchedConnection);
}

GInputStream* base_of(gpointer stream) {
  return g_filter_input_stream_get_base_stream(G_FILTER_INPUT_STREAM(stream));
}

// A read that would block says nothing about the client; every other outcome does.
gssize noted(gpointer stream, gsize count, gssize n, GError* failure, GError** error) {
  // A would-block error is passed on with the flag untouched, so polling an idle client never
  // marks it as gone.
  if (failure && g_error_matches(failure, G_IO_ERROR, G_IO_ERROR_WOULD_BLOCK)) {
    g_propagate_error(error, failure);
    return n;
  }
  // A read of zero bytes returns 0 without meaning the end of the stream, so it leaves the flag
  // alone. Otherwise n > 0 sets TRUE, and n = 0 (end) or -1 (failure) sets FALSE.
  if (count > 0) as_input(stream)->client_sending = n > 0;
  if (failure) g_propagate_error(error, failure);
  return n;
}

gssize input_read(GInputStream* stream, void* buffer, gsize count, GCancellable* cancellable,
                  GError** error) {
  GError* failure = nullptr;
  const gssize n = g_input_stream_read(base_of(stream), buffer, count, cancellable, &failure);
  return noted(stream, count, n, failure, error);
}

gboolean input_can_poll(GPollableInputStream* stream) {
  return g_pollable_input_stream_can_poll(G_POLLABLE_INPUT_STREAM(base_of(stream)));
}

gboolean input_is_readable(GPollableInputStream* stream) {
  return g_pollable_input_stream_is_readable(G_POLLABLE_INPUT_STREAM(base_of(stream)));
}

GSource* input_create_source(GPollableInputStream* stream, GCancellable* cancellable) {
  GSource* base =
      g_pollable_input_stream_create_source(G_POLLABLE_INPUT_STREAM(base_of(stream)), nullptr);
  // The new source fires when the base source does but dispatches with this stream, so its
  // callbacks read through the filter and keep the flag current; it holds the base as a child, so
  // our reference goes.
  GSource* source = g_pollable_source_new_full(stream, base, cancellable);
  g_source_unref(base);
  return source;
}

gssize input_read_nonblocking(GPollableInputStream* stream, void* buffer, gsize count,
                              GError** error) {
  GError* failure = nullptr;
  const gssize n = g_pollable_input_stream_read_nonblocking(
      G_POLLABLE_INPUT_STREAM(base_of(stream)), buffer, count, nullptr, &failure);
  return noted(stream, count, n, failure, error);
}

void vaz_watched_input_init(VazWatchedInput* self) {
  self->client_sending = FALSE;
}

void vaz_watched_input_class_init(VazWatchedInputClass* klass) {
  // Only blocking reads are replaced; every other input operation stays GFilterInputStream's own.
  G_INPUT_STREAM_CLASS(klass)->read_fn = input_read;
}

void vaz_watched_input_pollable_init(GPollableInputStreamInterface* iface) {
  iface->can_poll = input_can_poll;
  iface->is_readable = input_is_readable;
  iface->create_source = input_create_source;
  iface->read_nonblocking = input_read_nonblocking;
}

GInputStream* connection_input(GIOStream* stream) {
  return as_connection(stream)->input;
}

GOutputStream* connection_output(GIOStream* stream) {
  return g_io_stream_get_output_stream(G_IO_STREAM(as_connection(stream)->connection));
}

gboolean connection_close(GIOStream* stream, GCancellable* cancellable, GError** error) {
  VazWatchedConnection* self = as_connection(stream);
  // Cleared before the call, so a second close, or finalize, neither calls nor deletes it again.
  if (vaz::BeforeClose* call = std::exchange(self->before_close, nullptr)) {
    (*call)(as_input(self->input)->client_sending);
    delete call;
  }
  // Closing the filter's failure is ignored; the result reported is the socket's close.
  g_input_stream_close(self->input, cancellable, nullptr);
  return g_io_stream_close(G_IO_STREAM(self->connection), cancellable, error);
}

// GIO would close in a worker thread; the call before closing belongs to the main loop.
void connection_close_async(GIOStream* stream, int, GCancellable* cancellable,
                            GAsyncReadyCallback done, gpointer data) {
  // The close runs right here, in the caller's thread, and the task only carries its result to
  // `done`; the I/O priority argument is unused.
  GTask* task = g_task_new(stream, cancellable, done, data);
  GError* error = nullptr;
  if (connection_close(stream, cancellable, &error)) {
    g_task_return_boolean(task, TRUE);
  } else {
    g_task_return_error(task, error);
  }
  g_object_unref(task);
}

gboolean connection_close_finish(GIOStream*, GAsyncResult* result, GError** error) {
  return g_task_propagate_boolean(G_TASK(result), error);
}

void connection_finalize(GObject* object) {
  VazWatchedConnection* self = as_connection(object);
  // A callback never called or forgotten is deleted without being called; deleting null does
  // nothing.
  delete self->before_close;
  // Drops the references taken in watched_connection_new.
  g_object_unref(self->input);
  g_object_unref(self->connection);
  G_OBJECT_CLASS(vaz_watched_connection_parent_class)->finalize(object);
}

void vaz_watched_connection_init(VazWatchedConnection* self) {
  self->connection = nullptr;
  self->input = nullptr;
  self->before_close = nullptr;
}

void vaz_watched_connection_class_init(VazWatchedConnectionClass* klass) {
  G_OBJECT_CLASS(klass)->finalize = connection_finalize;
  GIOStreamClass* stream = G_IO_STREAM_CLASS(klass);
  stream->get_input_stream = connection_input;
  stream->get_output_stream = connection_output;
  stream->close_fn = connection_close;
  stream->close_async = connection_close_async;
  stream->close_finish = connection_close_finish;
}

}  // namespace

namespace vaz {

GIOStream* watched_connection_new(GSocketConnection* connection, BeforeClose before_close) {
  auto* self = as_connection(g_object_new(vaz_watched_connection_get_type(), nullptr));
  // Its own reference, so the caller keeps theirs.
  self->connection = G_SOCKET_CONNECTION(g_object_ref(connection));
  self->input =
      G_INPUT_STREAM(g_object_new(vaz_watched_input_get_type(), "base-stream",
                                  g_io_stream_get_input_stream(G_IO_STREAM(connection)), nullptr));
  // Heap-allocated so the C struct's pointer field can own it.
  self->before_close = new BeforeClose(std::move(before_close));
  return G_IO_STREAM(self);
}

void watched_connection_forget(GIOStream* stream) {
  VazWatchedConnection* self = as_connection(stream);
  // Deleted without being called; the stream itself stays usable.
  delete std::exchange(self->before_close, nullptr);
}

}  // namespace vaz
