#pragma once
// The browser host's listening socket on 127.0.0.1: it accepts connections itself and hands each
// to the SoupServer, so that it can cap how many are open, time out idle and slow ones, keep
// accepting after the process has run out of file descriptors, and answer a request whose head
// the server gives up on for its size.
#include <libsoup/soup.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/support/expected.hpp"

namespace vaz {

struct ListenerLimits {
  // Open connections at most; past it the listener waits (the kernel queues new ones) until one
  // closes. Lowered to the descriptor limit less a reserve for the program's own files.
  size_t max_connections = 1000;
  // A connection on which nothing moves for this long is closed (an idle keep-alive connection,
  // a reader that stopped reading).
  std::chrono::seconds idle_timeout{10};
  // A request whose head and body have not arrived this long after it began is closed, however
  // slowly its bytes trickle in.
  std::chrono::seconds request_timeout{20};
  // How long to wait before accepting again after running out of descriptors.
  std::chrono::milliseconds retry_after_exhaustion{100};
};

class HttpListener {
 public:
  // Listens on 127.0.0.1:`port` (0: any free port) for `server`, which must outlive the listener.
  // The server reads a request's line and headers up to its own limit (64 KiB) and, past it,
  // closes the connection unanswered; `head_too_large` (a whole HTTP answer) is sent first.
  static Result<std::unique_ptr<HttpListener>> listen(SoupServer* server, uint16_t port,
                                                      std::string head_too_large,
                                                      ListenerLimits limits = {});
  ~HttpListener();
  HttpListener(const HttpListener&) = delete;
  HttpListener& operator=(const HttpListener&) = delete;

  uint16_t port() const { return port_; }

  // The socket of the connection that carries `msg`, while it is open.
  GSocket* socket_of(SoupServerMessage* msg) const;
  // Closes the connection that carries `msg` (its reader is dropped).
  void drop_connection(SoupServerMessage* msg) const;

 private:
  struct State;
  HttpListener(std::unique_ptr<State> state, uint16_t port);
  std::unique_ptr<State> state_;
  uint16_t port_;
};

}  // namespace vaz
