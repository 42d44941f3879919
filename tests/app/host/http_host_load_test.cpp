// The browser host under load from this process, on loopback: many kept-alive connections, keyed
// calls from many clients, clients that trickle one byte a second, and refused or malformed
// requests mixed in. The host stays up, refuses what it must, answers every keyed call as it
// answers a quiet one, and gives back what it accepted.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "testing/http_client.hpp"

namespace vaz {
namespace {

using namespace std::chrono_literals;
using namespace std::string_literals;
using Clock = std::chrono::steady_clock;
using test::Connection;
using test::HttpReply;

constexpr int kHeldConnections = 500;
constexpr int kSilentConnections = 100;  // of the held ones
constexpr int kCallingClients = 20;
constexpr int kRefusingClients = 2;
constexpr int kSlowClients = 4;

// How long the clients call in the main round: a few seconds in the test command;
// VAZ_HOST_LOAD_SECONDS sets a longer run.
std::chrono::seconds load_duration() {
  const char* text = std::getenv("VAZ_HOST_LOAD_SECONDS");
  return std::chrono::seconds(text ? std::max(1, std::atoi(text)) : 3);
}

// What the host must answer to a request it refuses; 0 where it closes the connection unanswered.
struct Refusal {
  std::string what;
  std::string text;
  int status;
};

std::vector<Refusal> refusals(const test::BrowserHost& host) {
  const std::string authority = host.authority();
  const std::string key = host.key();
  const std::string head = "POST /invoke/app_info HTTP/1.1\r\nHost: " + authority +
                           "\r\nX-Vaz-Key: " + key + "\r\nConnection: close\r\n";
  auto call = [&](test::Request r) {
    r.method = "POST";
    r.path = "/invoke/app_info";
    r.body = "{}";
    return test::request_text(r, authority);
  };
  return {
      {"no key", call({}), 403},
      {"wrong key", call({.key = std::string(32, 'f')}), 403},
      {"foreign Origin", call({.key = key, .origin = "http://evil.example"}), 403},
      {"foreign Host", call({.host = "planner.example", .key = key}), 403},
      {"two keys", call({.key = key, .extra = "X-Vaz-Key: " + key + "\r\n"}), 400},
      {"events without key",
       "GET /events HTTP/1.1\r\nHost: " + authority + "\r\nConnection: close\r\n\r\n", 403},
      {"malformed request line", "NOT A REQUEST\r\n\r\n", 400},
      {"request line without a version", "GET /\r\n\r\n", 400},
      {"unknown HTTP version", "GET / HTTP/9.9\r\nHost: " + authority + "\r\n\r\n", 505},
      {"NUL in a header", "GET / HTTP/1.1\r\nHost: " + authority + "\r\nX-A: a\0b\r\n\r\n"s, 400},
      {"header of 100 KB",
       "GET / HTTP/1.1\r\nHost: " + authority + "\r\nX-A: " + std::string(100'000, 'x') +
           "\r\n\r\n",
       431},
      {"path of 100 KB",
       "GET /" + std::string(100'000, 'a') + " HTTP/1.1\r\nHost: " + authority + "\r\n\r\n", 431},
      // (Refused once the body the last length names has arrived, as any body is read first.)
      {"Content-Length twice", head + "Content-Length: 3\r\nContent-Length: 2\r\n\r\n{}", 400},
      {"Content-Length not a number", head + "Content-Length: -5\r\n\r\n{}", 400},
      {"chunked body", head + "Transfer-Encoding: chunked\r\n\r\n2\r\n{}\r\n0\r\n\r\n", 411},
      {"body over the limit",
       head + "Content-Length: " + std::to_string(17 * 1024 * 1024) +
           "\r\nExpect: 100-continue\r\n\r\n",
       413},
  };
}

// What went wrong, from any client thread, for the test to report.
class Faults {
 public:
  void add(std::string what) {
    std::lock_guard lock(mutex_);
    ++count_;
    if (seen_.size() < 20) seen_.push_back(std::move(what));
  }
  int count() const { return count_; }
  std::string text() const {
    std::string out;
    for (const auto& s : seen_) out += s + "\n";
    return out;
  }

 private:
  mutable std::mutex mutex_;
  int count_ = 0;
  std::vector<std::string> seen_;
};

class HttpHostLoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Under AddressSanitizer freed memory waits in a quarantine; a small one keeps the host's
    // resident size comparable from one round to the next.
    const char* asan = std::getenv("ASAN_OPTIONS");
    host_ = std::make_unique<test::BrowserHost>(
        VAZ_BINARY_DIR "/vaz-planner", "http_load", std::vector<std::string>{},
        std::vector<std::string>{"ASAN_OPTIONS=" + std::string(asan ? asan : "") +
                                 ":quarantine_size_mb=16"});
    ASSERT_TRUE(host_->started()) << "the browser host printed no address";
    Connection first(host_->port()), second(host_->port());
    const HttpReply build =
        keyed(first, "choose_for_me",
              R"({"seed":7,"level":60,"classes":["CLR","MAG","ENC"],"enabledEras":[]})");
    ASSERT_EQ(build.status, 200) << build.body;
    args_ = R"({"build":)" + build.body + "}";
    const HttpReply quiet = keyed(second, "resolve_build", args_);
    ASSERT_EQ(quiet.status, 200) << quiet.body;
    reference_ = quiet.body;
  }

  HttpReply keyed(Connection& c, std::string_view command, std::string_view body) const {
    return test::keyed_call(c, host_->authority(), host_->key(), command, body);
  }

  // Keyed resolve_build calls until `until`, each asking to keep its connection (the host
  // closes it after answering).
  void call_until(Clock::time_point until) {
    while (Clock::now() < until) {
      Connection c(host_->port());
      const HttpReply reply = keyed(c, "resolve_build", args_);
      if (reply.status == 200 && reply.body == reference_) {
        ++answered_;
      } else {
        faults_.add("resolve_build answered " + std::to_string(reply.status) + ": " +
                    reply.body.substr(0, 200));
      }
    }
  }

  // Every refusal in turn, starting at `first`, until `until`.
  void refuse_until(Clock::time_point until, size_t first) {
    const auto table = refusals(*host_);
    for (size_t i = first; Clock::now() < until; ++i) {
      const Refusal& r = table[i % table.size()];
      const HttpReply reply = test::exchange(host_->port(), r.text, 60s);
      ++refused_;
      if (reply.status != r.status) {
        faults_.add(r.what + ": " + std::to_string(reply.status) + " instead of " +
                    std::to_string(r.status));
      }
    }
  }

  // Clients that send a keyed call one byte a second; the host must cut each off before its
  // request is whole (it is far longer than the time a request may take).
  void trickle() {
    const std::string text = test::request_text(
        {.method = "POST", .path = "/invoke/resolve_build", .key = host_->key(), .body = args_},
        host_->authority());
    std::vector<std::unique_ptr<Connection>> slow;
    for (int i = 0; i < kSlowClients; ++i)
      slow.push_back(std::make_unique<Connection>(host_->port()));
    std::vector<bool> cut_off(kSlowClients, false);
    const auto give_up = Clock::now() + 90s;
    for (size_t at = 0; at < text.size() && Clock::now() < give_up; ++at) {
      bool all_cut = true;
      for (int i = 0; i < kSlowClients; ++i) {
        if (cut_off[i]) continue;
        slow[i]->send(text.substr(at, 1));
        cut_off[i] = slow[i]->closed_by_peer(0ms);
        all_cut = all_cut && cut_off[i];
      }
      if (all_cut) break;
      std::this_thread::sleep_for(1s);
    }
    for (int i = 0; i < kSlowClients; ++i) {
      const std::string got = slow[i]->receive({}, 0ms);
      if (!cut_off[i] || test::parse_reply(got).status == 200)
        faults_.add("a client sending one byte a second was served: " + got.substr(0, 100));
    }
  }

  // One round of load: connections held open at once, keyed clients for `duration`, refused
  // requests, and (when asked) the slow clients. Returns the held connections: all but the last
  // kSilentConnections have had one call answered, those never sent anything.
  std::vector<std::unique_ptr<Connection>> round(std::chrono::seconds duration, bool slow) {
    std::vector<std::unique_ptr<Connection>> held;
    for (int i = 0; i < kHeldConnections; ++i)
      held.push_back(std::make_unique<Connection>(host_->port()));
    const auto until = Clock::now() + duration;
    std::vector<std::thread> clients;
    for (int i = 0; i < kCallingClients; ++i) clients.emplace_back([&] { call_until(until); });
    for (int i = 0; i < kRefusingClients; ++i)
      clients.emplace_back([&, i] { refuse_until(until, size_t(i) * 7); });
    if (slow) clients.emplace_back([&] { trickle(); });
    // All the calls go out before any reply is read, so none waits idle behind the others.
    for (int i = 0; i < kHeldConnections - kSilentConnections; ++i)
      test::send_keyed(*held[i], host_->authority(), host_->key(), "app_info", "{}");
    for (int i = 0; i < kHeldConnections - kSilentConnections; ++i) {
      const HttpReply reply = test::read_reply(*held[i]);
      if (reply.status != 200) faults_.add("a held connection got " + std::to_string(reply.status));
    }
    for (auto& c : clients) c.join();
    return held;
  }

  std::unique_ptr<test::BrowserHost> host_;
  std::string args_, reference_;
  std::atomic<int> answered_{0}, refused_{0};
  Faults faults_;
};

TEST_F(HttpHostLoadTest, StaysUpRefusesWhatItMustAndGivesBackWhatItAccepted) {
  const pid_t pid = host_->pid();
  const size_t descriptors_at_start = test::steady_descriptors(pid);

  // A first short round brings the allocator's pools to their working size; memory is compared
  // with what the host holds after it, since freed memory mostly stays with the process.
  round(1s, false).clear();
  EXPECT_LE(test::descriptors_down_to(pid, descriptors_at_start, 30s), descriptors_at_start);
  const size_t resident_at_start = test::resident_kib(pid);

  auto held = round(load_duration(), true);
  // The host closes every held connection itself: after its answer, or idle for too long.
  int closed_by_host = 0;
  const auto give_up = Clock::now() + 60s;
  for (auto& c : held) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(give_up - Clock::now());
    closed_by_host += c->closed_by_peer(std::max(left, 0ms));
  }
  EXPECT_EQ(closed_by_host, kHeldConnections);
  held.clear();

  EXPECT_EQ(faults_.count(), 0) << faults_.text();
  EXPECT_GT(answered_, 0);
  EXPECT_GT(refused_, 0);
  const size_t descriptors_after = test::descriptors_down_to(pid, descriptors_at_start, 30s);
  EXPECT_LE(descriptors_after, descriptors_at_start);
  const size_t resident_after = test::resident_kib(pid);
  EXPECT_LE(resident_after, resident_at_start + resident_at_start / 4 + 16 * 1024)
      << "resident at start " << resident_at_start << " KiB";
  std::printf(
      "%d keyed calls answered, %d refused; descriptors %zu -> %zu; resident %zu -> %zu KiB\n",
      answered_.load(), refused_.load(), descriptors_at_start, descriptors_after, resident_at_start,
      resident_after);

  Connection quiet(host_->port());
  EXPECT_EQ(keyed(quiet, "resolve_build", args_).body, reference_);
}

// With its descriptor table full the host cannot accept; once the connections close it accepts
// again.
TEST(HttpHostDescriptors, KeepsAcceptingAfterRunningOutOfDescriptors) {
  test::BrowserHost host(VAZ_BINARY_DIR "/vaz-planner", "http_fds", {}, {},
                         {"/usr/bin/prlimit", "--nofile=64:64"});
  ASSERT_TRUE(host.started());
  {
    std::vector<std::unique_ptr<Connection>> flood;
    for (int i = 0; i < 100; ++i) flood.push_back(std::make_unique<Connection>(host.port()));
    // The host has accepted what it can once its count stops changing.
    test::steady_descriptors(host.pid());
  }
  Connection after(host.port());
  EXPECT_EQ(test::keyed_call(after, host.authority(), host.key(), "app_info", "{}").status, 200);
}

// A client that connects and resets the connection at once (a zero linger time makes the close a
// reset) is gone before the host takes its connection. The host drops it without a complaint,
// even where a complaint would end it, and serves the next client.
void connect_and_reset(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(uint16_t(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  const linger reset{.l_onoff = 1, .l_linger = 0};
  ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
  ::close(fd);
}

TEST(HttpHostResets, DropsConnectionsResetBeforeTheirRequestQuietly) {
  const std::filesystem::path log =
      std::filesystem::temp_directory_path() / ("vaz_resets_" + std::to_string(::getpid()));
  {
    test::BrowserHost host(VAZ_BINARY_DIR "/vaz-planner", "http_resets", {},
                           {"G_DEBUG=fatal-criticals", "STDERR_FILE=" + log.string()},
                           {"/bin/sh", "-c", "exec \"$@\" 2>\"$STDERR_FILE\"", "sh"});
    ASSERT_TRUE(host.started());
    for (int i = 0; i < 20; ++i) connect_and_reset(host.port());
    Connection after(host.port());
    EXPECT_EQ(test::keyed_call(after, host.authority(), host.key(), "app_info", "{}").status, 200);
  }
  std::ifstream in(log);
  const std::string errors{std::istreambuf_iterator<char>(in), {}};
  std::filesystem::remove(log);
  EXPECT_EQ(errors.find("CRITICAL"), std::string::npos) << errors;
}

}  // namespace
}  // namespace vaz
