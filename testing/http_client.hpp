#pragma once
// Test and benchmark helper: a plain HTTP/1.1 client on loopback for the browser host, and the
// host itself started as a child process on a free port with its own data folder.
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "testing/child_process.hpp"

namespace vaz::test {

struct HttpReply {
  int status = 0;  // 0: the host closed the connection without an answer
  std::string head;
  std::string body;
};

HttpReply parse_reply(const std::string& raw);

class Connection {
 public:
  // `receive_buffer` (bytes, 0: the system's choice) is set before connecting, so that a reader
  // that stops reading fills its window quickly.
  explicit Connection(int port, int receive_buffer = 0);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  bool connected() const { return connected_; }
  void forget_received() { received_.clear(); }

  void send(std::string_view bytes);
  // Reads until `until` has arrived (empty: until the peer closes), or the time is up.
  std::string receive(std::string_view until, std::chrono::milliseconds timeout);
  // Reads until `size` bytes have arrived in all, the peer closes, or the time is up.
  std::string receive_size(size_t size, std::chrono::milliseconds timeout);
  // Whether the peer has closed the connection, reading what it sent, within the time.
  bool closed_by_peer(std::chrono::milliseconds timeout);

 private:
  template <class More>
  std::string read_while(More more, std::chrono::milliseconds timeout);

  int fd_;
  bool connected_ = false;
  bool peer_closed_ = false;
  std::string received_;
};

struct Request {
  std::string method = "GET";
  std::string path = "/";
  std::string host = {};    // empty: the right one
  std::string key = {};     // sent as X-Vaz-Key when not empty
  std::string origin = {};  // sent when not empty
  std::string body = {};
  std::string extra = {};  // more header lines, each ending in \r\n
};

// The request's text, asking the host to close the connection after answering.
std::string request_text(const Request& r, const std::string& authority);

// Sends `text` on a new connection and reads until the host closes it.
HttpReply exchange(int port, std::string_view text,
                   std::chrono::milliseconds timeout = std::chrono::seconds(10));

// One keyed command call on a kept-alive connection; the reply with its body read to its length.
HttpReply keyed_call(Connection& c, const std::string& authority, const std::string& key,
                     std::string_view command, std::string_view body);
// The two halves of a keyed call, for sending on many connections before reading any reply.
void send_keyed(Connection& c, const std::string& authority, const std::string& key,
                std::string_view command, std::string_view body);
HttpReply read_reply(Connection& c);

// The browser host run as the real program (`vaz-planner --serve --port 0`) in a data folder of
// its own, removed when it ends.
class BrowserHost {
 public:
  // `program` is vaz-planner; `extra_args` follow --serve; `env` entries are added to the
  // child's environment; `wrapper` (e.g. prlimit and its options) runs the program.
  BrowserHost(const std::filesystem::path& program, std::string_view tag,
              std::vector<std::string> extra_args = {}, std::vector<std::string> env = {},
              std::vector<std::string> wrapper = {});
  ~BrowserHost();
  BrowserHost(const BrowserHost&) = delete;
  BrowserHost& operator=(const BrowserHost&) = delete;

  bool started() const { return port_ > 0; }
  pid_t pid() const { return process_->pid(); }
  int port() const { return port_; }
  const std::string& key() const { return key_; }
  const std::string& url() const { return url_; }
  std::string authority() const { return "127.0.0.1:" + std::to_string(port_); }
  const std::filesystem::path& data_dir() const { return data_dir_; }
  void stop() { process_->stop(); }

 private:
  std::filesystem::path data_dir_;
  std::unique_ptr<ChildProcess> process_;
  std::string url_, key_;
  int port_ = 0;
};

// What the process holds now: open file descriptors and resident memory.
size_t open_descriptors(pid_t pid);
size_t resident_kib(pid_t pid);
// The process's descriptor count once it has stopped changing (connections the host is still
// closing are gone), waiting at most `timeout`.
size_t steady_descriptors(pid_t pid, std::chrono::milliseconds timeout = std::chrono::seconds(10));
// The descriptor count once it is at most `at_most`, or the last one seen when `timeout` passed.
size_t descriptors_down_to(pid_t pid, size_t at_most, std::chrono::milliseconds timeout);

}  // namespace vaz::test
