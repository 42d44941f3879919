// Every command against game data and a store spoilt in one way each: text that is not UTF-8, text
// with NUL bytes, texts of 10 MB, JSON nested 100,000 deep or 50 MB long, integers at the 64-bit
// limits. Each command must answer, a result or an error, and every answer must be valid JSON and
// valid UTF-8. The commands run in a child process, so that a crash is seen as the command that
// crashed, and under a deadline, so that a hang ends the test instead of holding it.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "app/db/snapshot.hpp"
#include "app/db/sqlite.hpp"
#include "app/dispatch/dispatcher.hpp"
#include "app/platform/launcher.hpp"
#include "engine/support/format.hpp"
#include "engine/support/json_writer.hpp"
#include "engine/support/text.hpp"
#include "tests/app/db/db_fixture.hpp"
#include "tests/app/db/worlds.hpp"

namespace vaz {
namespace {

using testing::ScopedEnv;
using testing::TempDir;

constexpr auto kAnswerDeadline = std::chrono::seconds(120);

constexpr std::string_view kBuild =
    R"({"name":"Hostile","level":60,"classes":["MAG","CLR","WAR"],"race":"Dwarf",)"
    R"("equipment":{"PRIMARY":102,"FINGER1":100,"SECONDARY":103},"pet_equipment":{"PET_PRIMARY":104},)"
    R"("equipment_tiers":{"PRIMARY":3},"spell_tiers":{"1001":2},"spellbook":{"1":1001,"2":1002},)"
    R"("loadouts":[{"name":"set","slots":[1001,null,1003]}],"aa_ranks":{"101":1},)"
    R"("pet_summon_spell_id":3001,"external_buffs":[1001],"manual_buffs":[1002],)"
    R"("other_buffs":["Hardy Spirit"],"disabled_lines":["x"],"stance":"s1"})";

// Arguments for the commands that take any; the others get none.
std::string arguments_of(std::string_view command, const std::filesystem::path& dir) {
  const std::string build = vaz::format(R"({{"build":{}}})", kBuild);
  const std::string loadouts = R"([{"name":"set","slots":[1001,1002]}])";
  const std::string socials =
      R"([{"page":1,"button":1,"name":"Hi","color":0,"lines":["/say hi"]}])";
  const std::string missing = (dir / "missing.txt").string();
  const std::string game = (dir / "game").string();
  const std::map<std::string_view, std::string> args{
      {"query_items", R"({"classes":["WAR","MAG"]})"},
      {"spell_details", R"({"ids":[1001,1002,3001,-1,9223372036854775807]})"},
      {"choose_for_me",
       R"({"seed":7,"level":60,"classes":["MAG","CLR"],"enabledEras":["classic"]})"},
      {"optimize_gear", vaz::format(R"({{"build":{},"profile":"OPTIMAL"}})", kBuild)},
      {"optimize_pet_gear", vaz::format(R"({{"build":{},"profile":"MINMAX"}})", kBuild)},
      {"export_spellbook", vaz::format(R"({{"buildName":"b","loadouts":{}}})", loadouts)},
      {"import_spellbook", vaz::format(R"({{"path":"{}"}})", missing)},
      {"export_spellbook_to_game",
       vaz::format(R"({{"path":"{}/b_spellsets.ini","loadouts":{}}})", game, loadouts)},
      {"open_url", R"({"url":"https://example.org/"})"},
      {"save_build", build},
      {"load_build", R"({"id":1})"},
      {"delete_build", R"({"id":999})"},
      {"resolve_build", build},
      {"export_build", build},
      {"import_build", vaz::format(R"({{"path":"{}"}})", missing)},
      {"farm_list", R"({"itemNames":["Tarnished Signet","Ssorath`s Fang"]})"},
      {"query_spells", R"({"classes":["MAG","CLR"],"level":60})"},
      {"spell_icons", R"({"ids":[1001,1002,3001]})"},
      {"spell_info", R"({"id":1001})"},
      {"query_skills", R"({"classes":["WAR","MAG"]})"},
      {"focus_client", R"({"ids":[1001,1002]})"},
      {"focus_details", R"({"ids":[1001,1002]})"},
      {"read_socials", vaz::format(R"({{"path":"{}"}})", missing)},
      {"write_socials", vaz::format(R"({{"path":"{}/b_x.ini","socials":{}}})", game, socials)},
      {"export_socials_desktop", vaz::format(R"({{"label":"b","socials":{}}})", socials)},
      {"set_formula", R"({"key":"stat_cap","value":"600","verifiedIngame":false})"},
      {"lf_read", vaz::format(R"({{"path":"{}"}})", missing)},
      {"lf_write", R"({"duvazezoz":"b","city":"c","entries":[]})"},
      {"lf_import_inventory", vaz::format(R"({{"path":"{}"}})", missing)},
      {"lf_catalog_search", R"({"query":"signet","limit":null})"},
      {"lf_wiki_search", R"({"query":"signet","limit":null})"},
      {"set_vaz_dir", vaz::format(R"({{"path":"{}"}})", game)},
      {"import_inventory", vaz::format(R"({{"path":"{}"}})", missing)},
  };
  const auto found = args.find(command);
  return found == args.end() ? std::string("{}") : found->second;
}

// ---- Spoiling the databases ----

struct Column {
  std::string table;
  std::string name;
};

std::vector<Column> columns_of(const Connection& db) {
  std::vector<Column> columns;
  auto st = db.prepare(
      "SELECT m.name, p.name FROM sqlite_master m, pragma_table_info(m.name) p "
      "WHERE m.type = 'table' ORDER BY m.name, p.cid");
  EXPECT_TRUE(st);
  while (st && st->step().value_or(false)) {
    columns.push_back({*read_text(*st, 0), *read_text(*st, 1)});
  }
  return columns;
}

void run_sql(const Connection& db, const std::string& sql) {
  const auto done = db.exec(sql);
  ASSERT_TRUE(done) << sql.substr(0, 200) << ": " << done.error();
}

std::string replaced(std::string text, std::string_view mark, const std::string& by) {
  for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark, at + by.size())) {
    text.replace(at, mark.size(), by);
  }
  return text;
}

// Sets the values of storage class `kind` in the rows that `rows` picks to `value`, in every
// column. In `value` and `rows`, @c stands for the column and @t for the table. A row whose
// constraints (a CHECK, NOT NULL, a unique key) the new value breaks keeps what it holds.
void spoil_columns(const Connection& db, std::string_view kind, std::string_view value,
                   std::string_view rows) {
  for (const auto& [table, column] : columns_of(db)) {
    auto fill = [&](std::string_view text) {
      return replaced(replaced(std::string(text), "@c", "\"" + column + "\""), "@t",
                      "\"" + table + "\"");
    };
    run_sql(db, vaz::format(
                    "UPDATE OR IGNORE \"{}\" SET \"{}\" = {} WHERE typeof(\"{}\") = '{}' AND ({})",
                    table, column, fill(value), column, kind, fill(rows)));
  }
}

std::string repeated(std::string_view unit, size_t count) {
  std::string out;
  out.reserve(unit.size() * count);
  for (size_t i = 0; i < count; ++i) out += unit;
  return out;
}

constexpr std::array<std::string_view, 10> kBuildJsonColumns = {
    "enabled_eras", "spellbook",      "loadouts",     "disabled_buffs", "aa_ranks",
    "augments",     "external_buffs", "manual_buffs", "other_buffs",    "disabled_lines"};

// Stores `text` into the JSON columns: the AA costs of some rows, the newest pet rule, and the
// given JSON fields of the stored build.
void spoil_json(const Connection& wiki, const Connection& store, const std::string& text,
                std::string_view aa_rows, std::span<const std::string_view> build_columns) {
  auto set = [](const Connection& db, const std::string& sql, const std::string& value) {
    auto st = db.prepare(sql);
    ASSERT_TRUE(st) << st.error();
    ASSERT_TRUE(st->bind(1, std::string_view(value)));
    const auto done = st->step();
    ASSERT_TRUE(done) << done.error();
  };
  set(wiki, vaz::format("UPDATE aa SET cost_json = ?1 WHERE {}", aa_rows), text);
  set(store, "INSERT INTO pet_equipment_rule(rule_json) VALUES(?1)", text);
  for (std::string_view column : build_columns) {
    set(store, vaz::format("UPDATE build_extra SET {} = ?1", column), text);
  }
}

struct Hostility {
  std::string_view name;
  std::function<void(const Connection& wiki, const Connection& store)> spoil;
};

void PrintTo(const Hostility& hostility, std::ostream* out) {
  *out << hostility.name;
}

const std::vector<Hostility>& hostilities() {
  static const std::vector<Hostility> cases{
      {"text that is not UTF-8",
       [](const Connection& wiki, const Connection& store) {
         // A stray continuation byte, a truncated sequence, an overlong form and a surrogate.
         for (const auto* db : {&wiki, &store}) {
           spoil_columns(*db, "text", "CAST(@c || X'80' AS TEXT)", "rowid % 4 = 0");
           spoil_columns(*db, "text", "CAST(@c || X'E282' AS TEXT)", "rowid % 4 = 1");
           spoil_columns(*db, "text", "CAST(X'C0AF' || @c AS TEXT)", "rowid % 4 = 2");
           spoil_columns(*db, "text", "CAST(@c || X'EDA080' AS TEXT)", "rowid % 4 = 3");
         }
       }},
      {"text with NUL bytes",
       [](const Connection& wiki, const Connection& store) {
         for (const auto* db : {&wiki, &store}) {
           spoil_columns(*db, "text", "CAST(@c || X'00' || @c AS TEXT)", "rowid % 2 = 0");
           spoil_columns(*db, "text", "CAST(X'00' || @c AS TEXT)", "rowid % 2 = 1");
         }
       }},
      {"texts of 10 MB",
       [](const Connection& wiki, const Connection& store) {
         // The first row's name in the tables that most answers draw on.
         const std::vector<std::tuple<const Connection*, std::string_view, std::string_view>>
             columns{{&wiki, "items", "name"}, {&wiki, "spell", "name"}, {&store, "build", "name"}};
         for (const auto& [db, table, column] : columns) {
           run_sql(*db, vaz::format("UPDATE \"{0}\" SET \"{1}\" = \"{1}\" || ' ' || "
                                    "replace(hex(zeroblob(5242880)), '00', 'Za') "
                                    "WHERE rowid = (SELECT min(rowid) FROM \"{0}\")",
                                    table, column));
         }
       }},
      {"JSON nested 100,000 deep",
       [](const Connection& wiki, const Connection& store) {
         const std::string deep = repeated("[", 100'000) + repeated("]", 100'000);
         spoil_json(wiki, store, deep, "id % 2 = 0", kBuildJsonColumns);
         spoil_json(wiki, store,
                    R"({"a":)" + repeated("[", 100'000) + repeated("]", 100'000) + R"(,"b":1})",
                    "id % 2 = 1", std::span(kBuildJsonColumns).first(5));
       }},
      {"JSON 50 MB long",
       [](const Connection& wiki, const Connection& store) {
         // One of each: 50 MB values are costly to store and to read.
         const std::array<std::string_view, 1> spellbook = {"spellbook"};
         spoil_json(wiki, store, "[" + repeated("1,", 25'000'000) + "1]",
                    "id = (SELECT min(id) FROM aa)", spellbook);
       }},
      {"integers at the 64-bit limits",
       [](const Connection& wiki, const Connection& store) {
         for (const auto* db : {&wiki, &store}) {
           for (std::string_view kind : {"integer", "real"}) {
             spoil_columns(*db, kind, "9223372036854775807", "rowid % 3 = 0");
             spoil_columns(*db, kind, "-9223372036854775808", "rowid % 3 = 1");
           }
         }
       }},
  };
  return cases;
}

// ---- Running every command in a child ----

// The child's report, one record per command: its name on a line, then the answer's length, a
// blank, "ok" or "error", a line break and the answer's bytes.
[[noreturn]] void answer_every_command(int report) {
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  auto send = [&](std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t n = ::write(report, bytes.data(), bytes.size());
      if (n <= 0) ::_exit(3);
      bytes.remove_prefix(size_t(n));
    }
  };
  const auto dir = std::filesystem::path(std::getenv("VAZ_DESKTOP_DIR")).parent_path();
  auto answer = [&](const Reply& reply) {
    std::string text;
    if (reply) {
      text = *reply;
    } else {
      append_escaped(text, reply.error());
    }
    send(vaz::format("{} {}\n", text.size(), reply ? "ok" : "error"));
    send(text);
  };
  // The game data of this world, as the program's first command would load it.
  send("reload_snapshot\n");
  const auto loaded = reload_snapshot();
  answer(loaded ? Reply(std::string("null")) : Reply(fail(loaded.error())));
  for (const auto& command : command_table()) {
    send(std::string(command.name) + "\n");
    const auto args = parse_json(arguments_of(command.name, dir));
    if (!args) ::_exit(4);
    answer(*dispatch(command.name, Payload{&*args}));
  }
  ::_exit(0);
}

class Report {
 public:
  explicit Report(int fd) : fd_(fd) {}
  // Reads until `bytes` bytes or a line break are there; false when the child ended or the
  // deadline passed first.
  bool fill(size_t bytes, bool until_line) {
    while (until_line ? buffer_.find('\n') == std::string::npos : buffer_.size() < bytes) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline_ - std::chrono::steady_clock::now());
      if (left.count() <= 0) return false;
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, int(left.count())) <= 0) return false;
      char chunk[1 << 16];
      const ssize_t got = ::read(fd_, chunk, sizeof chunk);
      if (got <= 0) return false;
      buffer_.append(chunk, size_t(got));
    }
    return true;
  }
  std::optional<std::string> line() {
    if (!fill(0, true)) return std::nullopt;
    const auto end = buffer_.find('\n');
    std::string text = buffer_.substr(0, end);
    buffer_.erase(0, end + 1);
    return text;
  }
  std::optional<std::string> bytes(size_t count) {
    if (!fill(count, false)) return std::nullopt;
    std::string text = buffer_.substr(0, count);
    buffer_.erase(0, count);
    return text;
  }
  void restart_deadline() { deadline_ = std::chrono::steady_clock::now() + kAnswerDeadline; }

 private:
  int fd_;
  std::string buffer_;
  std::chrono::steady_clock::time_point deadline_ = std::chrono::steady_clock::now();
};

class HostileGameData : public ::testing::TestWithParam<Hostility> {
 protected:
  void SetUp() override {
    record_launches_instead();
    std::filesystem::create_directories(dir_ / "game");
    std::filesystem::copy_file(testing::sample_world(), dir_ / "wiki.db");
    // A store with one saved build, made on the intact world.
    ASSERT_TRUE(reload_snapshot());
    const auto args = parse_json(vaz::format(R"({{"build":{}}})", kBuild));
    const auto saved = dispatch("save_build", Payload{&*args});
    ASSERT_TRUE(saved && *saved) << (saved ? saved->error() : "no save_build");
  }

  TempDir dir_;
  ScopedEnv wiki_{"VAZ_WIKI_DB", (dir_ / "wiki.db").string()};
  ScopedEnv store_{"VAZ_BUILDS_DB", (dir_ / "builds.db").string()};
  ScopedEnv desktop_{"VAZ_DESKTOP_DIR", (dir_ / "Desk").string()};
  ScopedEnv game_{"VAZ_GAME_DIR", (dir_ / "game").string()};
  ScopedEnv bus_{"DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus"};
};

TEST_P(HostileGameData, EveryCommandAnswersValidJson) {
  {
    auto wiki = Connection::open((dir_ / "wiki.db").string(), SQLITE_OPEN_READWRITE);
    auto store = Connection::open((dir_ / "builds.db").string(), SQLITE_OPEN_READWRITE);
    ASSERT_TRUE(wiki && store);
    GetParam().spoil(*wiki, *store);
  }
  int pipe_fds[2];
  ASSERT_EQ(::pipe(pipe_fds), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(pipe_fds[0]);
    answer_every_command(pipe_fds[1]);
  }
  ::close(pipe_fds[1]);
  Report report(pipe_fds[0]);
  size_t answered = 0;
  std::string failure;
  for (;;) {
    report.restart_deadline();
    const auto name = report.line();
    if (!name) break;
    const auto head = report.line();
    if (!head) {
      failure = vaz::format("{} gave no answer (a crash, or no answer within the deadline)", *name);
      break;
    }
    const auto blank = head->find(' ');
    const auto text = report.bytes(std::stoull(head->substr(0, blank)));
    if (!text) {
      failure = *name + " did not finish its answer";
      break;
    }
    ++answered;
    EXPECT_TRUE(is_valid_utf8(*text)) << *name << " answered text that is not UTF-8";
    EXPECT_TRUE(Json::accept(*text)) << *name << " answered no JSON: " << text->substr(0, 300);
    if (*name == "reload_snapshot") {
      EXPECT_EQ(head->substr(blank + 1), "ok") << "the world did not load: " << *text;
    }
  }
  ::close(pipe_fds[0]);
  ::kill(child, SIGKILL);
  int status = 0;
  rusage usage{};
  ASSERT_EQ(::wait4(child, &status, 0, &usage), child);
  EXPECT_EQ(failure, "");
  EXPECT_EQ(answered, command_table().size() + 1);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << "the child ended with status " << status;
  // Far above what the commands need here, far below what reading every stored value whole takes.
  constexpr long kMemoryBoundKib = 1536L << 10;
  EXPECT_LT(usage.ru_maxrss, kMemoryBoundKib) << "the commands used too much memory";
  RecordProperty("max_rss_kib", std::to_string(usage.ru_maxrss));
}

INSTANTIATE_TEST_SUITE_P(Worlds, HostileGameData, ::testing::ValuesIn(hostilities()),
                         [](const auto& info) {
                           std::string name;
                           for (char c : info.param.name) {
                             if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                           }
                           return name;
                         });

}  // namespace
}  // namespace vaz
