// The browser host, run as the real program: what it serves, and every refusal.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/support/json_read.hpp"
#include "testing/http_client.hpp"

namespace vaz {
namespace {

using namespace std::chrono_literals;

using test::Connection;
using test::HttpReply;
using test::parse_reply;

using test::Request;

// One vaz-planner process, started with --test-hooks, serves every test in this suite, and its
// address, port and key are kept in static members. State such as the list of opened links and any
// open event streams therefore carries over from one test to the next.
class HttpHostTest : public ::testing::Test {
 protected:
  // Runs once before the first test. If the host prints no address, the assertion returns early
  // and url_, port_ and key_ keep their empty defaults.
  static void SetUpTestSuite() {
    host_ = std::make_unique<test::BrowserHost>(VAZ_BINARY_DIR "/vaz-planner", "http_host",
                                                std::vector<std::string>{"--test-hooks"});
    ASSERT_TRUE(host_->started()) << "the browser host printed no address";
    url_ = host_->url();
    port_ = host_->port();
    key_ = host_->key();
  }
  // Releases the shared host after the suite's last test.
  static void TearDownTestSuite() { host_.reset(); }

  // Each call renders the request with this host's own authority and exchanges it over a fresh
  // connection to the shared port; every keyed helper below goes through it.
  static HttpReply send(const Request& r) {
    return test::exchange(port_, test::request_text(r, authority()));
  }

  // The host is addressed only as the numeric loopback address with its port; the refusal tests
  // expect "localhost" and any other port to be turned away.
  static std::string authority() { return "127.0.0.1:" + std::to_string(port_); }
  // Asks a test hook, present only because of --test-hooks, for the links open_url has passed on
  // so far, as JSON array text. Refusal tests compare this before and after to show that no
  // command ran.
  static std::string opened() {
    return send({.method = "POST", .path = "/test/opened", .key = key_}).body;
  }

  // Static inline members let the static suite setup fill them and every test read them.
  static inline std::unique_ptr<test::BrowserHost> host_;
  static inline std::string url_, key_;
  static inline int port_ = 0;
};

// The printed address must be exactly the authority with the key as the only query part, and the
// key must be 32 lowercase hex characters.
TEST_F(HttpHostTest, PrintsItsAddressWithAFreshKey) {
  EXPECT_EQ(url_, "http://" + authority() + "/?key=" + key_);
  EXPECT_EQ(key_.size(), 32u);
  EXPECT_EQ(key_.find_first_not_of("0123456789abcdef"), std::string::npos);
}

// Each row gives a request, the status it must get and the start of its body. Comparing only a
// prefix keeps the check independent of version details and trailing text.
TEST_F(HttpHostTest, ServesThePageTheAssetsAndTheCommands) {
  struct Case {
    Request request;
    int status;
    std::string body_start;
  };
  // The page is served with or without the key. A missing body counts like "{}". An absolute
  // request target naming this host and an Origin equal to this host are both accepted. A
  // 60,000-character header still fits under the 64 KiB head limit. Command names are
  // case-sensitive, and %20 is decoded before the lookup, as the "app info" error shows.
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
      {{.method = "POST",
        .path = "/invoke/app_info",
        .key = key_,
        .extra = "X-Filler: " + std::string(60'000, 'f') + "\r\n"},
       200,
       R"({"name":)"},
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
  // Each row is sent on its own connection. The messages name the method and path so that a
  // failing row can be found.
  for (const auto& c : cases) {
    const auto reply = send(c.request);
    EXPECT_EQ(reply.status, c.status) << c.request.method << " " << c.request.path;
    // For the 404 rows the expected prefix is empty, so any body passes and only the status is
    // checked.
    EXPECT_TRUE(reply.body.starts_with(c.body_start)) << c.request.path << ": " << reply.body;
  }
}

// Browsers ask for /favicon.ico on every page load; a 404 there is a console error on each.
TEST_F(HttpHostTest, ServesTheProgramLogoAsTheTabIcon) {
  // The icon must come back as image/png with exactly the same bytes as the logo, and those bytes
  // must not be empty.
  const auto icon = send({.path = "/favicon.ico"});
  const auto logo = send({.path = "/brand/logo.png"});
  EXPECT_EQ(icon.status, 200);
  EXPECT_NE(icon.head.find("Content-Type: image/png"), std::string::npos) << icon.head;
  EXPECT_FALSE(icon.body.empty());
  EXPECT_EQ(icon.body, logo.body);
}

// Every row here sends a valid open_url body. The rows are refused either for their credentials
// (no key, a wrong key, a prefix of the key, the key plus more), for their Host or Origin, or
// because a header that decides the check is sent twice.
TEST_F(HttpHostTest, RefusesCallsBeforeTheyReachACommand) {
  const std::string open = R"({"url":"https://refused.example/"})";
  // Reversing the key keeps its length and hex alphabet, so only its value differs. A key that
  // reads the same both ways would reverse to itself, and 32 zeros are used instead in that case.
  const std::string wrong_key = std::string(key_.rbegin(), key_.rend()) == key_
                                    ? std::string(32, '0')
                                    : std::string(key_.rbegin(), key_.rend());
  struct Case {
    std::string what;
    Request request;
    int status;
  };
  // A wrong key, Host, port or Origin gives 403, and so does an absolute target naming another
  // host or port. Menu and event paths need the key as well, while the page itself is still
  // checked for its Host. A second Host, Origin or X-Vaz-Key header gives 400 whichever copy is
  // right, so the host never picks one of two.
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
  // Each refusal is checked for its status alone; the list of opened links shows whether any of
  // them got through.
  for (const auto& c : cases) EXPECT_EQ(send(c.request).status, c.status) << c.what;
  // This expects an empty list, so no earlier test in the suite may have had open_url pass a link
  // on; the http link in the served table is refused with 400.
  EXPECT_EQ(opened(), "[]") << "a refused call reached the command";
  // One correctly keyed call must go through and be recorded. This shows the hook records calls at
  // all, so the empty list above means something.
  EXPECT_EQ(send({.method = "POST", .path = "/invoke/open_url", .key = key_, .body = open}).status,
            200);
  EXPECT_EQ(opened(), R"(["https://refused.example/"])");
}

// Requests the server itself cannot read, whose head is too long to take, or whose body could
// never be taken, are refused as every other refusal is: a status and a JSON string saying why,
// the connection closed, and no command runs.
TEST_F(HttpHostTest, EveryRefusalSaysWhyAndRunsNothing) {
  const std::string open = R"({"url":"https://refused.example/"})";
  // The earlier refusal test leaves one link recorded, so this test compares against the list at
  // its own start rather than against "[]".
  const std::string opened_before = opened();
  // The text is built by hand so that the Content-Length, the Host and the version can be
  // malformed in ways a Request cannot express. Connection: close asks the host to end the
  // exchange after its reply.
  const auto raw = [&](std::string_view path, std::string_view host, std::string_view length,
                       std::string_view body) {
    return "POST " + std::string(path) + " HTTP/1.1\r\nHost: " + std::string(host) +
           "\r\nX-Vaz-Key: " + key_ + "\r\nContent-Length: " + std::string(length) +
           "\r\nConnection: close\r\n\r\n" + std::string(body);
  };
  // The correct Content-Length for the open_url body, used wherever only some other part of the
  // request is wrong.
  const std::string size = std::to_string(open.size());
  const std::string port = std::to_string(port_);
  // Refusals written by the host itself begin with this prefix. The same texts come back as a JSON
  // string in the body, which is why the check below parses the body.
  const std::string unreadable =
      "the planner refused the request: the request line or one of its headers cannot be read "
      "as HTTP/1.1";
  const std::string too_large = "the planner refused the request: the body is larger than 16 MiB";
  const std::string head_too_large =
      "the planner refused the request: the request line and headers are larger than 64 KiB";
  // A header line put right after the request line.
  const auto with_header = [](std::string text, std::string_view line) {
    // Inserts the line after the first CRLF, that is, right after the request line; every text
    // made by raw has one.
    return text.insert(text.find("\r\n") + 2, std::string(line) + "\r\n");
  };
  // 1,000 lines of 92 to 94 characters plus CRLF come to about 95,000 bytes. Each line is short,
  // but together they pass 64 KiB, so this tests the limit on the whole head rather than on one
  // line.
  std::string many_headers = "X-Filler-0: " + std::string(80, 'f');
  for (int i = 1; i < 1000; ++i)
    many_headers += "\r\nX-Filler-" + std::to_string(i) + ": " + std::string(80, 'f');
  struct Case {
    std::string what;
    std::string text;
    int status;
    std::string why;
  };
  // Every oversized Content-Length must give 413, even past 2^64 or at 30 digits, so reading the
  // number must neither overflow nor wrap. 000…16777217 is one byte over 16 MiB (16,777,216). A
  // Host with more after its port, or a longer port, cannot be read (400), while a longer address
  // is read and then refused as the wrong Host (403). The NUL row gets past the host and fails in
  // the command's argument parser: the body is 34 characters long, so the NUL sits at column 35.
  const Case cases[] = {
      {"length 2^63", raw("/invoke/open_url", authority(), "9223372036854775808", open), 413,
       too_large},
      {"length 2^64", raw("/invoke/open_url", authority(), "18446744073709551616", open), 413,
       too_large},
      {"length past the limit with leading zeros",
       raw("/invoke/open_url", authority(), "000000000000000000000016777217", open), 413,
       too_large},
      {"length of 30 digits",
       raw("/invoke/open_url", authority(), "999999999999999999999999999999", open), 413,
       too_large},
      {"Host that goes on after the port",
       raw("/invoke/open_url", authority() + ".evil.example", size, open), 400, unreadable},
      {"Host with a longer port", raw("/invoke/open_url", authority() + "0", size, open), 400,
       unreadable},
      {"Host with a longer address",
       raw("/invoke/open_url", "127.0.0.1.evil.example:" + port, size, open), 403,
       "the planner refused the request: wrong Host"},
      {"path with %00", raw("/invoke/open%00url", authority(), size, open), 400,
       "the planner refused the request: the path has a % escape that is broken or stands for a "
       "NUL"},
      {"path with a lone %", raw("/invoke/open_url%", authority(), size, open), 400, unreadable},
      {"Expect the server does not know",
       with_header(raw("/invoke/open_url", authority(), size, open), "Expect: to-be-obeyed"), 417,
       unreadable},
      {"HTTP version past 1.1",
       [&] {
         // The first "HTTP/1.1" in the text is the one in the request line, because raw puts that
         // line first.
         std::string text = raw("/invoke/open_url", authority(), size, open);
         return text.replace(text.find("HTTP/1.1"), 8, "HTTP/1.2");
       }(),
       505, unreadable},
      {"path climbing with ..%2f", raw("/invoke/..%2finvoke%2fopen_url", authority(), size, open),
       400, "the planner refused the request: the path climbs with \"..\""},
      {"body with a NUL after the arguments",
       raw("/invoke/open_url", authority(), std::to_string(open.size() + 2), open + '\0' + "x"),
       400,
       "the arguments are not valid JSON: parse error at line 1, column 35: a NUL character is "
       "not JSON"},
      {"path of 70,000 characters", raw("/menu/" + std::string(70'000, 'm'), authority(), "0", ""),
       431, head_too_large},
      {"header of 70,000 characters",
       with_header(raw("/invoke/open_url", authority(), size, open),
                   "X-Filler: " + std::string(70'000, 'f')),
       431, head_too_large},
      {"1,000 headers of 80 characters",
       with_header(raw("/invoke/open_url", authority(), size, open), many_headers), 431,
       head_too_large},
  };
  // Each row gets a new connection. After the reply the host must already have closed it, must
  // label the reply as JSON, and must send exactly the expected reason as a JSON string.
  for (const auto& c : cases) {
    Connection connection(port_);
    connection.send(c.text);
    const HttpReply reply = parse_reply(connection.receive({}, 10s));
    EXPECT_TRUE(connection.closed_by_peer(0ms)) << c.what << ": the connection stayed open";
    EXPECT_EQ(reply.status, c.status) << c.what;
    EXPECT_NE(reply.head.find("Content-Type: application/json"), std::string::npos) << c.what;
    EXPECT_EQ(parse_json(reply.body), Result<Json>(Json(c.why))) << c.what << ": " << reply.body;
  }
  // No row, the NUL-body row included, may have reached open_url.
  EXPECT_EQ(opened(), opened_before) << "a refused call reached the command";
}

// The declared 17 MiB is past the 16 MiB limit. The whole body is still sent, and the 413 must
// arrive within 20 seconds.
TEST_F(HttpHostTest, CapsTheBodyWithoutKeepingIt) {
  Connection c(port_);
  ASSERT_TRUE(c.connected());
  // 17 MiB of spaces.
  const std::string body(17 * 1024 * 1024, ' ');
  c.send("POST /invoke/app_info HTTP/1.1\r\nHost: " + authority() + "\r\nX-Vaz-Key: " + key_ +
         "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n");
  c.send(body);
  EXPECT_EQ(parse_reply(c.receive({}, 20s)).status, 413);

  // A chunked body is refused with 411, so a body is taken only when its length is declared with
  // Content-Length.
  Connection chunked(port_);
  chunked.send("POST /invoke/app_info HTTP/1.1\r\nHost: " + authority() + "\r\nX-Vaz-Key: " + key_ +
               "\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n2\r\n{}\r\n0\r\n\r\n");
  EXPECT_EQ(parse_reply(chunked.receive({}, 10s)).status, 411);
}

TEST_F(HttpHostTest, MenuClicksArriveAsServerSentEvents) {
  Connection events(port_);
  events.send("GET /events?key=" + key_ + " HTTP/1.1\r\nHost: " + authority() + "\r\n\r\n");
  // Waiting for the ": events" line the host sends first means the stream is registered before any
  // menu click is posted.
  const std::string head = events.receive(": events", 10s);
  ASSERT_NE(head.find("200 OK"), std::string::npos) << head;
  EXPECT_NE(head.find("text/event-stream"), std::string::npos) << head;

  // Each menu click is answered at once, and its id reaches the stream as a "menu" event whose
  // data is the id as a JSON string.
  EXPECT_EQ(send({.method = "POST", .path = "/menu/save_build", .key = key_}).status, 200);
  EXPECT_EQ(send({.method = "POST", .path = "/menu/tab_stats", .key = key_}).status, 200);
  const std::string stream = events.receive("\"tab_stats\"", 10s);
  const auto first = stream.find("event: menu\ndata: \"save_build\"\n\n");
  const auto second = stream.find("event: menu\ndata: \"tab_stats\"\n\n");
  ASSERT_NE(first, std::string::npos) << stream;
  ASSERT_NE(second, std::string::npos) << stream;
  // The events must arrive in the order the clicks were posted.
  EXPECT_LT(first, second);
}

// A reader that goes away, or stops reading and lets the events waiting for it pass the limit, is
// dropped; the host goes on serving, and a new reader gets new events.
TEST_F(HttpHostTest, DropsAnEventReaderThatGoesAwayOrStopsReading) {
  // The host's process id is used to count its open file descriptors.
  const pid_t pid = host_->pid();
  const std::string open_events =
      "GET /events?key=" + key_ + " HTTP/1.1\r\nHost: " + authority() + "\r\n\r\n";
  // The first stream to end makes the host start what it keeps for good; count after it.
  for (int i = 0; i < 2; ++i) {
    // Descriptors are counted before each pass, and the pass opens a stream and then drops it from
    // this side.
    const size_t before_gone = test::steady_descriptors(pid);
    {
      // Leaving this block destroys the connection and closes its socket while the stream is still
      // open.
      Connection gone(port_);
      gone.send(open_events);
      ASSERT_NE(gone.receive(": events", 10s).find("200 OK"), std::string::npos);
    }
    // Only the second pass is checked: the count must fall back to its value from before that pass
    // within 10 seconds.
    if (i == 1) {
      EXPECT_EQ(test::descriptors_down_to(pid, before_gone, 10s), before_gone);
    }
  }
  const size_t before = test::steady_descriptors(pid);
  // A small receive window, so that the events back up in the host rather than in this process.
  Connection stalled(port_, 4096);
  stalled.send(open_events);
  ASSERT_NE(stalled.receive(": events", 10s).find("200 OK"), std::string::npos);
  // Waits until exactly one descriptor more than the baseline is open, the stalled stream's
  // socket, so that the drop below can be seen as the count falling back to before.
  ASSERT_EQ(test::descriptors_down_to(pid, before + 1, 10s), before + 1);

  // Menu events of 16 KiB each, until the host lets go of the stalled reader (bounded far above
  // the 256 KiB limit plus what the sockets buffer).
  const std::string id(16 * 1024, 'm');
  size_t sent = 0;
  bool dropped = false;
  while (!dropped && sent < 64 * 1024 * 1024) {
    ASSERT_EQ(send({.method = "POST", .path = "/menu/" + id, .key = key_}).status, 200);
    sent += id.size();
    // The host letting go of the stalled socket shows as its descriptor count falling back to the
    // baseline.
    dropped = test::open_descriptors(pid) <= before;
  }
  EXPECT_TRUE(dropped) << "the stalled reader was kept after " << sent << " bytes of events";
  // The drop must not come before the limit has been passed.
  EXPECT_GT(sent, 256u * 1024);
  // Reading at last, the stalled reader finds its stream cut short.
  EXPECT_TRUE(stalled.closed_by_peer(30s));
  // What the reader can still take must be less than everything sent, showing that the stream was
  // cut rather than delivered in full.
  EXPECT_LT(stalled.receive({}, 0ms).size(), sent);

  // After the drop the host must still accept new readers and broadcast clicks to them.
  Connection fresh(port_);
  fresh.send(open_events);
  ASSERT_NE(fresh.receive(": events", 10s).find("200 OK"), std::string::npos);
  EXPECT_EQ(send({.method = "POST", .path = "/menu/tab_stats", .key = key_}).status, 200);
  EXPECT_NE(fresh.receive("\"tab_stats\"", 10s).find("event: menu\ndata: \"tab_stats\"\n\n"),
            std::string::npos);
}

// Without the desktop's opener on the path, opening a folder or a link says what to install
// rather than how starting a child process failed.
TEST(HttpHostOpener, SaysWhatToInstallWhenTheOpenerIsMissing) {
  // An empty folder named after this process's id becomes the host's whole PATH, so no xdg-open
  // can be found, and runs of the test at the same time do not share it.
  const std::filesystem::path empty =
      std::filesystem::temp_directory_path() / ("vaz_no_opener_" + std::to_string(::getpid()));
  std::filesystem::create_directories(empty);
  // This host runs without --test-hooks and gets its own environment, separate from the suite's
  // shared host.
  test::BrowserHost host(VAZ_BINARY_DIR "/vaz-planner", "http_no_opener", {},
                         {"PATH=" + empty.string()});
  ASSERT_TRUE(host.started());
  const std::string missing =
      R"("xdg-open was not found: install xdg-utils to open folders and links")";
  // Both commands that use the opener must give the same 400 and the same JSON string.
  for (const auto& [command, args] : {std::pair{"open_data_folder", "{}"},
                                      std::pair{"open_url", R"({"url":"https://a.example/"})"}}) {
    test::Connection c(host.port());
    const HttpReply reply = test::keyed_call(c, host.authority(), host.key(), command, args);
    EXPECT_EQ(reply.status, 400) << command;
    EXPECT_EQ(reply.body, missing) << command;
  }
  std::filesystem::remove_all(empty);
}

// An opener that starts and then fails (no program set up to open folders, say) fails after its
// command was answered: the page hears why as the event "opener_failed". One that opens is quiet.
TEST(HttpHostOpener, SaysWhyAStartedOpenerFailed) {
  // A fake xdg-open in a private folder: it exits 0 for an argument ending in "opens", 4 for one
  // ending in "fails", and 3 for anything else, such as the data folder's path.
  const std::filesystem::path bin =
      std::filesystem::temp_directory_path() / ("vaz_failing_opener_" + std::to_string(::getpid()));
  std::filesystem::create_directories(bin);
  std::ofstream(bin / "xdg-open")
      << "#!/bin/sh\ncase \"$1\" in *opens) exit 0 ;; *fails) exit 4 ;; *) exit 3 ;; esac\n";
  // owner_all makes the script executable for this user.
  std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
  test::BrowserHost host(VAZ_BINARY_DIR "/vaz-planner", "http_failing_opener", {},
                         {"PATH=" + bin.string()});
  ASSERT_TRUE(host.started());
  // The event stream is opened before any call, because an opener failure is only reported after
  // the call has been answered.
  Connection events(host.port());
  events.send("GET /events?key=" + host.key() + " HTTP/1.1\r\nHost: " + host.authority() +
              "\r\n\r\n");
  ASSERT_NE(events.receive(": events", 10s).find("200 OK"), std::string::npos);

  // Status 3 is reported as "no program is set up" and status 4 as "the program that opens it
  // failed", each naming what could not be opened.
  const struct {
    const char* command;
    const char* args;
    std::string failure;  // none: the opener opened
  } cases[] = {
      {"open_url", R"({"url":"https://a.example/opens"})", ""},
      {"open_data_folder", "{}",
       host.data_dir().string() +
           " could not be opened: no program is set up to open it (xdg-open exited with status 3)"},
      {"open_url", R"({"url":"https://a.example/fails"})",
       "https://a.example/fails could not be opened: the program that opens it failed (xdg-open "
       "exited with status 4)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    test::Connection call(host.port());
    const HttpReply reply = test::keyed_call(call, host.authority(), host.key(), c.command, c.args);
    // Every call is answered 200, including those whose opener later fails.
    EXPECT_EQ(reply.status, 200);
    // A successful open sends no event, so there is nothing to wait for.
    if (c.failure.empty()) continue;
    const std::string event = "event: opener_failed\ndata: \"" + c.failure + "\"\n\n";
    EXPECT_NE(events.receive(event, 20s).find(event), std::string::npos) << events.receive({}, 0ms);
  }
  // This only sees what has arrived by now: no event may name the link that opened.
  EXPECT_EQ(events.receive({}, 0ms).find("a.example/opens"), std::string::npos);
  std::filesystem::remove_all(bin);
}

}  // namespace
}  // namespace vaz
