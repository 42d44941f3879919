#pragma once
// The stream the server is given for an accepted connection: the connection itself, with a note
// of whether its client is still sending and a call made as the server closes it, while the
// socket is still open and can carry a last answer.
#include <gio/gio.h>

#include <functional>

namespace vaz {

// `client_sending`: the last read of the client's bytes gave bytes, not the end of its stream
// or a failure (a reset, a time-out, the socket shut down).
using BeforeClose = std::function<void(bool client_sending)>;

// A new stream over `connection` (which it keeps) that calls `before_close` once, when it is
// closed.
GIOStream* watched_connection_new(GSocketConnection* connection, BeforeClose before_close);

// Drops the call, for an owner that goes before the stream does.
void watched_connection_forget(GIOStream* stream);

}  // namespace vaz
