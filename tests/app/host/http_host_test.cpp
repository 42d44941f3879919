// The browser host, run as the real program: what it serves, and every refusal.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "tests/app/host/child_process.hpp"

namespace vaz {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

struct HttpReply {
  int status = 0;
  std::string head;
  std::string body;
};

class Connection {
 public:
  explicit Connection(int port) : fd_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(uint16_t(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  }
  ~Connection() { ::close(fd_); }
  bool connected() const { return connected_; }

  void send(std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t put = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
      if (put <= 0) return;
      bytes.remove_prefix(size_t(put));
    }
  }

  // Reads until `until` has arrived, the peer closes, or the time is up.
  std::string receive(std::string_view until, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (until.empty() || received_.find(until) == std::string::npos) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      pollfd p{fd_, POLLIN, 0};
      if (left.count() <= 0 || ::poll(&p, 1, int(left.count())) <= 0) break;
      char buffer[8192];
      const ssize_t got = ::recv(fd_, buffer, sizeof buffer, 0);
      if (got <= 0) break;
      received_.append(buffer, size_t(got));
    }
    return received_;
  }

 private:
  int fd_;
  bool connected_ = false;
  std::string received_;
};

HttpReply parse_reply(const std::string& raw) {
  HttpReply reply;
  const auto end = raw.find("\r\n\r\n");
  reply.head = raw.substr(0, end);
  if (end != std::string::npos) reply.body = raw.substr(end + 4);
  if (raw.size() > 12) reply.status = std::atoi(raw.c_str() + 9);
  return reply;
}

struct Request {
  std::string method = "GET";
  std::string path = "/";
  std::string host = {};    // empty: the right one
  std::string key = {};     // sent as X-Vaz-Key when not empty
  std::string origin = {};  // sent when not empty
  std::string body = {};
  std::string extra = {};  // more header lines, each ending in \r\n
};

class HttpHostTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    data_dir_ = fs::temp_directory_path() / ("vaz_http_host_" + std::to_string(::getpid()));
    fs::create_directories(data_dir_);
    server_ = std::make_unique<test::ChildProcess>(
        std::vector<std::string>{VAZ_BINARY_DIR "/vaz-planner", "--serve", "--port", "0",
                                 "--test-hooks"},
        std::vector<std::string>{"LOCALAPPDATA=" + data_dir_.string(),
                                 "VAZ_BUILDS_DB=" + (data_dir_ / "builds.db").string()});
    const auto line = server_->read_line(20s);
    ASSERT_TRUE(line) << "the browser host printed no address";
    url_ = *line;
    const auto port_start = url_.find("127.0.0.1:") + 10;
    port_ = std::stoi(url_.substr(port_start));
    key_ = url_.substr(url_.find("?key=") + 5);
  }
  static void TearDownTestSuite() {
    server_.reset();
    fs::remove_all(data_dir_);
  }

  static HttpReply send(const Request& r) {
    Connection c(port_);
    EXPECT_TRUE(c.connected());
    std::string text = r.method + " " + r.path + " HTTP/1.1\r\n";
    text += "Host: " + (r.host.empty() ? authority() : r.host) + "\r\n";
    if (!r.key.empty()) text += "X-Vaz-Key: " + r.key + "\r\n";
    if (!r.origin.empty()) text += "Origin: " + r.origin + "\r\n";
    text += r.extra;
    if (r.method == "POST") text += "Content-Length: " + std::to_string(r.body.size()) + "\r\n";
    text += "Connection: close\r\n\r\n" + r.body;
    c.send(text);
    return parse_reply(c.receive({}, 10s));
  }

  static std::string authority() { return "127.0.0.1:" + std::to_string(port_); }
  static std::string opened() {
    return send({.method = "POST", .path = "/test/opened", .key = key_}).body;
  }

  static inline fs::path data_dir_;
  static inline std::unique_ptr<test::ChildProcess> server_;
  static inline std::string url_, key_;
  static inline int port_ = 0;
};

TEST_F(HttpHostTest, PrintsItsAddressWithAFreshKey) {
  EXPECT_EQ(url_, "http://" + authority() + "/?key=" + key_);
  EXPECT_EQ(key_.size(), 32u);
  EXPECT_EQ(key_.find_first_not_of("0123456789abcdef"), std::string::npos);
}

TEST_F(HttpHostTest, ServesThePageTheAssetsAndTheCommands) {
  struct Case {
    Request request;
    int status;
    std::string body_start;
  };
  const Case cases[] = {
      {{.path = "/"}, 200, "<!doctype html>"},
      {{.path = "/?key=" + key_}, 200, "<!doctype html>"},
      {{.path = "/brand/logo.png"}, 200, "\x89PNG"},
      {{.path = "/icons/item_0.png"}, 404, ""},
      {{.path = "/no/such/file.js"}, 404, ""},
      {{.method = "POST", .path = "/invoke/app_info", .key = key_, .body = "{}"},
       200,
       R"({"name":")" VAZ_PRODUCT_TITLE R"(","version":")" VAZ_VERSION "\""},
      {{.method = "POST", .path = "/invoke/app_info", .key = key_}, 200, R"({"name":)"},
      {{.method = "POST", .path = "http://" + authority() + "/invoke/app_info", .key = key_},
       200,
       R"({"name":)"},
      {{.method = "POST",
        .path = "/invoke/app_info",
        .key = key_,
        .origin = "http://" + authority(),
        .body = "{}"},
       200,
       R"({"name":)"},
      {{.method = "POST", .path = "/invoke/open_url", .key = key_, .body = R"({"url":"http://a"})"},
       400,
       R"("only https links")"},
      {{.method = "POST", .path = "/invoke/App_info", .key = key_, .body = "{}"},
       404,
       R"("Command App_info not found")"},
      {{.method = "POST", .path = "/invoke/app%20info", .key = key_, .body = "{}"},
       404,
       R"("Command app info not found")"},
      {{.method = "POST", .path = "/invoke/open_url", .key = key_, .body = "{"},
       400,
       R"("the arguments are not valid JSON)"},
  };
  for (const auto& c : cases) {
    const auto reply = send(c.request);
    EXPECT_EQ(reply.status, c.status) << c.request.method << " " << c.request.path;
    EXPECT_TRUE(reply.body.starts_with(c.body_start)) << c.request.path << ": " << reply.body;
  }
}

TEST_F(HttpHostTest, RefusesCallsBeforeTheyReachACommand) {
  const std::string open = R"({"url":"https://refused.example/"})";
  const std::string wrong_key = std::string(key_.rbegin(), key_.rend()) == key_
                                    ? std::string(32, '0')
                                    : std::string(key_.rbegin(), key_.rend());
  struct Case {
    std::string what;
    Request request;
    int status;
  };
  const Case cases[] = {
      {"no key", {.method = "POST", .path = "/invoke/open_url", .body = open}, 403},
      {"wrong key",
       {.method = "POST", .path = "/invoke/open_url", .key = wrong_key, .body = open},
       403},
      {"key prefix",
       {.method = "POST", .path = "/invoke/open_url", .key = key_.substr(0, 31), .body = open},
       403},
      {"key plus more",
       {.method = "POST", .path = "/invoke/open_url", .key = key_ + "0", .body = open},
       403},
      {"foreign Host",
       {.method = "POST",
        .path = "/invoke/open_url",
        .host = "planner.example:" + std::to_string(port_),
        .key = key_,
        .body = open},
       403},
      {"localhost name",
       {.method = "POST",
        .path = "/invoke/open_url",
        .host = "localhost:" + std::to_string(port_),
        .key = key_,
        .body = open},
       403},
      {"other port",
       {.method = "POST",
        .path = "/invoke/open_url",
        .host = "127.0.0.1:1",
        .key = key_,
        .body = open},
       403},
      {"foreign Origin",
       {.method = "POST",
        .path = "/invoke/open_url",
        .key = key_,
        .origin = "http://evil.example",
        .body = open},
       403},
      {"null Origin",
       {.method = "POST", .path = "/invoke/open_url", .key = key_, .origin = "null", .body = open},
       403},
      {"menu without key", {.method = "POST", .path = "/menu/about"}, 403},
      {"events without key", {.path = "/events"}, 403},
      {"events with a wrong key", {.path = "/events?key=" + wrong_key}, 403},
      {"asset from a foreign Host", {.path = "/", .host = "planner.example"}, 403},
      {"absolute URI of another host",
       {.method = "POST",
        .path = "http://planner.example/invoke/open_url",
        .key = key_,
        .body = open},
       403},
      {"absolute URI of another port",
       {.method = "POST", .path = "http://127.0.0.1:1/invoke/open_url", .key = key_, .body = open},
       403},
      {"foreign Host after the right one",
       {.method = "POST",
        .path = "/invoke/open_url",
        .key = key_,
        .body = open,
        .extra = "Host: planner.example\r\n"},
       400},
      {"right Host after a foreign one",
       {.method = "POST",
        .path = "/invoke/open_url",
        .host = "planner.example",
        .key = key_,
        .body = open,
        .extra = "Host: 127.0.0.1:" + std::to_string(port_) + "\r\n"},
       400},
      {"two Origins",
       {.method = "POST",
        .path = "/invoke/open_url",
        .key = key_,
        .origin = "http://evil.example",
        .body = open,
        .extra = "origin: http://" + authority() + "\r\n"},
       400},
      {"two keys",
       {.method = "POST",
        .path = "/invoke/open_url",
        .key = wrong_key,
        .body = open,
        .extra = "X-Vaz-Key: " + key_ + "\r\n"},
       400},
  };
  for (const auto& c : cases) EXPECT_EQ(send(c.request).status, c.status) << c.what;
  EXPECT_EQ(opened(), "[]") << "a refused call reached the command";
  EXPECT_EQ(send({.method = "POST", .path = "/invoke/open_url", .key = key_, .body = open}).status,
            200);
  EXPECT_EQ(opened(), R"(["https://refused.example/"])");
}

TEST_F(HttpHostTest, CapsTheBodyWithoutKeepingIt) {
  Connection c(port_);
  ASSERT_TRUE(c.connected());
  const std::string body(17 * 1024 * 1024, ' ');
  c.send("POST /invoke/app_info HTTP/1.1\r\nHost: " + authority() + "\r\nX-Vaz-Key: " + key_ +
         "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n");
  c.send(body);
  EXPECT_EQ(parse_reply(c.receive({}, 20s)).status, 413);

  Connection chunked(port_);
  chunked.send("POST /invoke/app_info HTTP/1.1\r\nHost: " + authority() + "\r\nX-Vaz-Key: " + key_ +
               "\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n2\r\n{}\r\n0\r\n\r\n");
  EXPECT_EQ(parse_reply(chunked.receive({}, 10s)).status, 411);
}

TEST_F(HttpHostTest, MenuClicksArriveAsServerSentEvents) {
  Connection events(port_);
  events.send("GET /events?key=" + key_ + " HTTP/1.1\r\nHost: " + authority() + "\r\n\r\n");
  const std::string head = events.receive(": events", 10s);
  ASSERT_NE(head.find("200 OK"), std::string::npos) << head;
  EXPECT_NE(head.find("text/event-stream"), std::string::npos) << head;

  EXPECT_EQ(send({.method = "POST", .path = "/menu/save_build", .key = key_}).status, 200);
  EXPECT_EQ(send({.method = "POST", .path = "/menu/tab_stats", .key = key_}).status, 200);
  const std::string stream = events.receive("\"tab_stats\"", 10s);
  const auto first = stream.find("event: menu\ndata: \"save_build\"\n\n");
  const auto second = stream.find("event: menu\ndata: \"tab_stats\"\n\n");
  ASSERT_NE(first, std::string::npos) << stream;
  ASSERT_NE(second, std::string::npos) << stream;
  EXPECT_LT(first, second);
}

}  // namespace
}  // namespace vaz
