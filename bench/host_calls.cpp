// Calls per second the browser host serves over loopback, for app_info (the transport alone) and
// for resolving a typical build, with one client and with many, beside the same calls made in
// this process through the dispatcher (no HTTP), measured in the same run; then what the check of
// the store's rules that every command taking the snapshot makes first costs, beside a resolve. The
// host runs pinned to BENCH_CPUS (default 0,1); the clients run on the other cores.
//   host_calls <wiki.db> [seconds per row, default 5]
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/db/builds_db.hpp"
#include "app/db/snapshot.hpp"
#include "app/dispatch/dispatcher.hpp"
#include "engine/model/build_input.hpp"
#include "testing/builds.hpp"
#include "testing/http_client.hpp"
#include "testing/settled_store.hpp"

namespace {

using namespace vaz;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

const bench::BuildShape kShape{{"CLR", "MAG", "ENC"}, 60};
constexpr int kManyClients = 20;

struct Call {
  const char* command;
  std::string args;
};

struct Rate {
  double per_second = 0;
  int failed = 0;
};

// `clients` threads calling the host, each on a new connection per call (the host closes a
// connection after answering), for `duration`.
Rate host_rate(const test::BrowserHost& host, const Call& call, int clients,
               std::chrono::seconds duration) {
  std::atomic<int> done{0}, failed{0};
  const auto start = Clock::now();
  const auto until = start + duration;
  std::vector<std::thread> threads;
  for (int i = 0; i < clients; ++i) {
    threads.emplace_back([&] {
      while (Clock::now() < until) {
        test::Connection c(host.port());
        const auto reply =
            test::keyed_call(c, host.authority(), host.key(), call.command, call.args);
        (reply.status == 200 ? done : failed)++;
      }
    });
  }
  for (auto& t : threads) t.join();
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  return {done / seconds, failed};
}

// The same call through the dispatcher in this process, one at a time as the host runs them.
double in_process_rate(const Call& call, std::chrono::seconds duration) {
  int done = 0;
  const auto start = Clock::now();
  while (Clock::now() < start + duration) {
    const auto payload = parse_json(call.args);
    const auto reply = dispatch(call.command, Payload{&*payload});
    done += reply && *reply;
  }
  return done / std::chrono::duration<double>(Clock::now() - start).count();
}

// Snapshots per second as a command takes one, each checked first against the rules of the store
// the process uses: as the store is between two edits (`settled`), or as after each, when the
// check reads the rules.
double store_check_rate(bool settled, std::chrono::seconds duration) {
  const auto data = snapshot();
  if (!data) return 0;
  int done = 0;
  const auto start = Clock::now();
  while (Clock::now() < start + duration) {
    if (settled) {
      done += snapshot() == data;
    } else {
      std::string seen;
      done += !store_rules_changed(**data, builds_db_path(), seen);
    }
  }
  return done / std::chrono::duration<double>(Clock::now() - start).count();
}

// Runs this thread on `cpus` ("0,1" or "2-7" lists).
void pin_to(const std::string& cpus) {
  cpu_set_t set;
  CPU_ZERO(&set);
  for (size_t at = 0; at < cpus.size();) {
    const size_t end = std::min(cpus.find(',', at), cpus.size());
    const std::string part = cpus.substr(at, end - at);
    const auto dash = part.find('-');
    const int first = std::atoi(part.c_str());
    const int last = dash == std::string::npos ? first : std::atoi(part.c_str() + dash + 1);
    for (int cpu = first; cpu <= last; ++cpu) CPU_SET(cpu, &set);
    at = end + 1;
  }
  sched_setaffinity(0, sizeof set, &set);
}

std::string other_cpus(const std::string& server_cpus) {
  const long count = sysconf(_SC_NPROCESSORS_ONLN);
  cpu_set_t server;
  CPU_ZERO(&server);
  pin_to(server_cpus);
  sched_getaffinity(0, sizeof server, &server);
  std::string out;
  for (long cpu = 0; cpu < count; ++cpu) {
    if (CPU_ISSET(cpu, &server)) continue;
    if (!out.empty()) out += ',';
    out += std::to_string(cpu);
  }
  return out.empty() ? server_cpus : out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fputs("usage: host_calls <wiki.db> [seconds per row]\n", stderr);
    return 2;
  }
  const fs::path wiki = fs::absolute(argv[1]);
  const std::chrono::seconds duration(argc == 3 ? std::max(1, std::atoi(argv[2])) : 5);
  const char* cpus_env = std::getenv("BENCH_CPUS");
  const std::string server_cpus = cpus_env ? cpus_env : "0,1";
  const fs::path program =
      fs::canonical("/proc/self/exe").parent_path().parent_path() / "vaz-planner";

  const auto scratch = fs::temp_directory_path() / ("vaz-bench-host-" + std::to_string(getpid()));
  fs::create_directories(scratch);
  ::setenv("VAZ_WIKI_DB", wiki.c_str(), 1);
  ::setenv("VAZ_BUILDS_DB", (scratch / "builds.db").c_str(), 1);
  auto loaded = load_snapshot(wiki, scratch / "builds_for_the_build.db");
  if (!loaded) {
    std::fprintf(stderr, "host_calls: %s\n", loaded.error().c_str());
    return 1;
  }
  if (auto first = snapshot(); !first) {
    std::fprintf(stderr, "host_calls: %s\n", first.error().c_str());
    return 1;
  }
  test::settle_store(builds_db_path());
  const Call calls[] = {
      {"app_info", "{}"},
      {"resolve_build", "{\"build\":" + to_json(bench::typical_build(*loaded, kShape)) + "}"},
  };

  test::BrowserHost host(program, "bench_host", {}, {"VAZ_WIKI_DB=" + wiki.string()},
                         {"/usr/bin/taskset", "-c", server_cpus});
  if (!host.started()) {
    std::fprintf(stderr, "host_calls: %s did not start\n", program.c_str());
    return 1;
  }
  const std::string client_cpus = other_cpus(server_cpus);
  pin_to(client_cpus);
  for (const auto& call : calls) host_rate(host, call, 1, std::chrono::seconds(1));  // warm-up

  std::printf("host on cpus %s, clients on %s, %lld s per row, a new connection per call\n",
              server_cpus.c_str(), client_cpus.c_str(), static_cast<long long>(duration.count()));
  std::printf("%-14s %8s %12s %8s %14s %9s\n", "command", "clients", "host calls/s", "failed",
              "in-process/s", "ratio");
  double resolve_in_process = 0;
  for (const auto& call : calls) {
    pin_to(server_cpus);
    const double in_process = in_process_rate(call, duration);
    resolve_in_process = in_process;
    pin_to(client_cpus);
    for (int clients : {1, kManyClients}) {
      const Rate rate = host_rate(host, call, clients, duration);
      std::printf("%-14s %8d %12.1f %8d %14.1f %8.2fx\n", call.command, clients, rate.per_second,
                  rate.failed, in_process, in_process / rate.per_second);
    }
  }
  std::puts("ratio: calls per second in process over calls per second through the host");
  pin_to(server_cpus);
  for (const bool settled : {true, false}) {
    const double checks = store_check_rate(settled, duration);
    std::printf(
        "store rules check before each command, %s: %.1f us, %.2f%% of a resolve_build "
        "in process\n",
        settled ? "store as it was" : "store written since", 1e6 / checks,
        100 * resolve_in_process / checks);
  }
  host.stop();
  fs::remove_all(scratch);
  return 0;
}
