/*
 * A blocking loopback HTTP client and a launcher for the host program. Connection accumulates
 * every byte read in received_ until forget_received, and each receive call returns that whole
 * buffer. read_reply reads the header first, then the body up to its Content-Length. BrowserHost
 * starts the program, parses its port and key from the first line it prints, and removes its data
 * folder afterwards. The /proc readers poll descriptor counts and resident memory for leak checks.
 */
#include "testing/http_client.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <thread>

namespace vaz::test {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// With no blank line, the head is the whole text and the body stays empty. In "HTTP/1.1 200 OK"
// the status starts at offset 9, and atoi stops at the following space.
HttpReply parse_reply(const std::string& raw) {
  HttpReply reply;
  const auto end = raw.find("\r\n\r\n");
  reply.head = raw.substr(0, end);
  if (end != std::string::npos) reply.body = raw.substr(end + 4);
  if (raw.size() > 12 && raw.starts_with("HTTP/")) reply.status = std::atoi(raw.c_str() + 9);
  return reply;
}

Connection::Connection(int port, int receive_buffer)
    : fd_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
  if (receive_buffer > 0)
    ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &receive_buffer, sizeof receive_buffer);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(uint16_t(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
}

Connection::~Connection() {
  ::close(fd_);
}

void Connection::send(std::string_view bytes) {
  while (!bytes.empty()) {
    // MSG_NOSIGNAL turns a write to a closed peer into an error instead of SIGPIPE. On an error
    // the remaining bytes are dropped without a report.
    const ssize_t put = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (put <= 0) return;
    bytes.remove_prefix(size_t(put));
  }
}

template <class More>
std::string Connection::read_while(More more, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  // peer_closed_ stays set once recv reports end-of-file or an error, so later reads return at
  // once.
  while (more() && !peer_closed_) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd p{fd_, POLLIN, 0};
    // The remaining time is clamped at zero, so a passed deadline still takes one non-blocking
    // look.
    if (::poll(&p, 1, int(std::max<int64_t>(0, left.count()))) <= 0) break;
    char buffer[16384];
    const ssize_t got = ::recv(fd_, buffer, sizeof buffer, 0);
    if (got <= 0) {
      peer_closed_ = true;
      break;
    }
    received_.append(buffer, size_t(got));
  }
  return received_;
}

std::string Connection::receive(std::string_view until, std::chrono::milliseconds timeout) {
  // An empty `until` keeps the predicate true, so reading goes on until the peer closes or time
  // runs out.
  return read_while([&] { return until.empty() || received_.find(until) == std::string::npos; },
                    timeout);
}

std::string Connection::receive_size(size_t size, std::chrono::milliseconds timeout) {
  // `size` counts all of received_, including bytes from earlier calls, not just new ones.
  return read_while([&] { return received_.size() < size; }, timeout);
}

bool Connection::closed_by_peer(std::chrono::milliseconds timeout) {
  read_while([] { return true; }, timeout);
  return peer_closed_;
}

std::string request_text(const Request& r, const std::string& authority) {
  std::string text = r.method + " " + r.path + " HTTP/1.1\r\n";
  text += "Host: " + (r.host.empty() ? authority : r.host) + "\r\n";
  if (!r.key.empty()) text += "X-Vaz-Key: " + r.key + "\r\n";
  if (!r.origin.empty()) text += "Origin: " + r.origin + "\r\n";
  text += r.extra;
  // Only POST gets Content-Length. Lines from `extra` come before it and before Connection: close.
  if (r.method == "POST") text += "Content-Length: " + std::to_string(r.body.size()) + "\r\n";
  return text + "Connection: close\r\n\r\n" + r.body;
}

HttpReply exchange(int port, std::string_view text, std::chrono::milliseconds timeout) {
  Connection c(port);
  // A failed connect gives an empty reply, whose status is 0.
  if (!c.connected()) return {};
  c.send(text);
  return parse_reply(c.receive({}, timeout));
}

void send_keyed(Connection& c, const std::string& authority, const std::string& key,
                std::string_view command, std::string_view body) {
  // Clearing first makes read_reply see only this call's reply. The request has no Connection:
  // close, so the connection can carry further calls.
  c.forget_received();
  c.send("POST /invoke/" + std::string(command) + " HTTP/1.1\r\nHost: " + authority +
         "\r\nX-Vaz-Key: " + key + "\r\nContent-Length: " + std::to_string(body.size()) +
         "\r\n\r\n" + std::string(body));
}

HttpReply read_reply(Connection& c) {
  const std::string raw = c.receive("\r\n\r\n", 60s);
  const auto head_end = raw.find("\r\n\r\n");
  if (head_end == std::string::npos) return {};
  const auto length_at = raw.find("Content-Length: ");
  // Content-Length counts only when it is found inside the head, since npos is never below
  // head_end. For example, head_end 100 and a length of 20 read up to 124 bytes in all.
  const size_t length = length_at < head_end ? std::stoul(raw.substr(length_at + 16)) : 0;
  return parse_reply(c.receive_size(head_end + 4 + length, 60s));
}

HttpReply keyed_call(Connection& c, const std::string& authority, const std::string& key,
                     std::string_view command, std::string_view body) {
  send_keyed(c, authority, key, command, body);
  return read_reply(c);
}

BrowserHost::BrowserHost(const fs::path& program, std::string_view tag,
                         std::vector<std::string> extra_args, std::vector<std::string> env,
                         std::vector<std::string> wrapper)
    : data_dir_(fs::temp_directory_path() /
                ("vaz_" + std::string(tag) + "_" + std::to_string(::getpid()))) {
  fs::create_directories(data_dir_);
  std::vector<std::string> argv = std::move(wrapper);
  for (std::string arg :
       {program.string(), std::string("--serve"), std::string("--port"), std::string("0")}) {
    argv.push_back(std::move(arg));
  }
  argv.insert(argv.end(), extra_args.begin(), extra_args.end());
  env.push_back("LOCALAPPDATA=" + data_dir_.string());
  env.push_back("VAZ_BUILDS_DB=" + (data_dir_ / "builds.db").string());
  process_ = std::make_unique<ChildProcess>(std::move(argv), std::move(env));
  const auto line = process_->read_line(60s);
  // Without the loopback address in the first line within 60 seconds, port_ stays 0 and started()
  // is false. stoi reads the digits after the colon, so ":5123/" gives 5123. The key is everything
  // after "?key=".
  if (!line || line->find("127.0.0.1:") == std::string::npos) return;
  url_ = *line;
  port_ = std::stoi(url_.substr(url_.find("127.0.0.1:") + 10));
  key_ = url_.substr(url_.find("?key=") + 5);
}

BrowserHost::~BrowserHost() {
  // Resetting the process first stops the child before its data folder is removed. Removal errors
  // are ignored.
  process_.reset();
  std::error_code ignored;
  fs::remove_all(data_dir_, ignored);
}

size_t open_descriptors(pid_t pid) {
  size_t n = 0;
  std::error_code ec;
  // An unreadable directory ends the loop and returns what was counted so far, which is 0 when
  // opening failed.
  for (fs::directory_iterator it("/proc/" + std::to_string(pid) + "/fd", ec), end; !ec && it != end;
       it.increment(ec)) {
    ++n;
  }
  return n;
}

size_t steady_descriptors(pid_t pid, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  size_t last = open_descriptors(pid);
  // The count must repeat over three samples 100 ms apart. At the deadline, the last sample is
  // returned.
  for (int same = 0; same < 3 && std::chrono::steady_clock::now() < deadline;) {
    std::this_thread::sleep_for(100ms);
    const size_t now = open_descriptors(pid);
    same = now == last ? same + 1 : 0;
    last = now;
  }
  return last;
}

size_t descriptors_down_to(pid_t pid, size_t at_most, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  size_t now = open_descriptors(pid);
  while (now > at_most && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(50ms);
    now = open_descriptors(pid);
  }
  return now;
}

size_t resident_kib(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    // The VmRSS value is in kB. stoul skips the spaces and stops before the unit, and 0 means the
    // line was not found.
    if (line.starts_with("VmRSS:")) return std::stoul(line.substr(6));
  }
  return 0;
}

}  // namespace vaz::test
