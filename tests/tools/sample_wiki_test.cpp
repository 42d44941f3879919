// The generated sample game data: written the same way every time, internally consistent, and
// covering every feature the planner reads.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

// VAZ_BINARY_DIR is defined by none of the headers included here, so the build must supply it.
const fs::path kGenerator = fs::path(VAZ_BINARY_DIR) / "tools" / "sample_wiki" / "sample_wiki";

// All tests share one generated first.db and a read-only connection to it through these static
// members, set up once per suite.
class SampleWiki : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The process id in the name keeps concurrent runs of this test binary from writing into the
    // same directory.
    dir_ = fs::temp_directory_path() / ("sample_wiki_test_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    // Checked before running the command, so a missing build gives this message instead of a shell
    // error.
    ASSERT_TRUE(fs::exists(kGenerator)) << "build the sample_wiki target first: " << kGenerator;
    ASSERT_EQ(run_generator("sample", dir_ / "first.db"), 0);
    // Read-only, so the connection cannot alter first.db, which TwoRunsWriteTheSameFile compares
    // byte for byte.
    ASSERT_EQ(sqlite3_open_v2((dir_ / "first.db").c_str(), &db_, SQLITE_OPEN_READONLY, nullptr),
              SQLITE_OK);
  }
  static void TearDownTestSuite() {
    sqlite3_close(db_);
    db_ = nullptr;
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing during teardown.
    fs::remove_all(dir_, ec);
  }

  static int run_generator(const std::string& profile, const fs::path& out) {
    std::string command;
    // Paths are single-quoted so the shell passes a path with spaces as one argument; the command
    // reads like '<generator>' --profile sample --out '<dir>/first.db'.
    command.append("'").append(kGenerator.string()).append("' --profile ").append(profile);
    command.append(" --out '").append(out.string()).append("'");
    // Only zero counts as success; the tests do not decode the returned status further.
    return std::system(command.c_str());
  }

  static std::string bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // Reads the whole file in binary mode, so no byte is translated or skipped.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  // The one integer the query answers.
  static long long count(const std::string& sql) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
      ADD_FAILURE() << sqlite3_errmsg(db_) << " in " << sql;
      return -1;
    }
    // -1 stands for a failed prepare or a query with no row; it fails both the EXPECT_EQ against 0
    // and the EXPECT_GE against any at_least, all of which are at least 1.
    const long long n = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : -1;
    sqlite3_finalize(stmt);
    return n;
  }

  static inline fs::path dir_;
  static inline sqlite3* db_ = nullptr;
};

TEST_F(SampleWiki, TwoRunsWriteTheSameFile) {
  ASSERT_EQ(run_generator("sample", dir_ / "second.db"), 0);
  // EXPECT_TRUE on == reports only that the files differ, where EXPECT_EQ would print both
  // databases' bytes.
  EXPECT_TRUE(bytes(dir_ / "first.db") == bytes(dir_ / "second.db"));
  // No path in the directory may contain ".tmp" after both runs, so the generator must leave no
  // temporary files beside its output.
  for (const auto& entry : fs::directory_iterator(dir_))
    EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << entry.path();
}

TEST_F(SampleWiki, UnknownProfileFailsAndWritesNothing) {
  EXPECT_NE(run_generator("huge", dir_ / "none.db"), 0);
  // A failed run must not leave even a partial file at the output path.
  EXPECT_FALSE(fs::exists(dir_ / "none.db"));
}

// Cross references that the readers join on: each query counts the rows that point nowhere.
TEST_F(SampleWiki, ReferencesResolve) {
  struct Case {
    const char* what;
    const char* sql;
  };
  // Each query counts orphaned rows. An item effect's spell must match by id and also by name,
  // taken from page_title when present, else from name. Drops match items after both names have
  // backticks (char(96)) turned into apostrophes (char(39)). The slot list names the 19 allowed
  // slots, ANY included. The curve query gives 0 only for exactly 960 rows in levels 1 to 60,
  // sixteen classes times sixty levels; with one row missing it gives 1.
  const Case cases[] = {
      {"item effect spell missing",
       "SELECT COUNT(*) FROM item_effect e WHERE e.spell_id IS NOT NULL AND NOT EXISTS "
       "(SELECT 1 FROM spell s WHERE s.id = e.spell_id AND COALESCE(s.page_title, s.name) = "
       "e.effect_name)"},
      {"member spell missing",
       "SELECT COUNT(*) FROM buff_line_member m WHERE m.spell_id IS NOT NULL AND m.spell_id NOT IN "
       "(SELECT id FROM spell)"},
      {"member line missing",
       "SELECT COUNT(*) FROM buff_line_member WHERE buff_line_id NOT IN (SELECT id FROM "
       "buff_line)"},
      {"line link without member",
       "SELECT COUNT(*) FROM spell_buff_line l WHERE NOT EXISTS (SELECT 1 FROM buff_line_member m "
       "WHERE m.spell_id = l.spell_id AND m.buff_line_id = l.buff_line_id)"},
      {"class level of no class",
       "SELECT COUNT(*) FROM spell_class_level WHERE class_id NOT IN (SELECT id FROM class)"},
      {"class modifier of no class",
       "SELECT COUNT(*) FROM class_stat_mod WHERE class_id NOT IN (SELECT id FROM class)"},
      {"base stats of no race",
       "SELECT COUNT(*) FROM race_base_stats WHERE race_id NOT IN (SELECT id FROM race)"},
      {"summon of no spell",
       "SELECT COUNT(*) FROM spell_pet_summon WHERE spell_id NOT IN (SELECT id FROM spell)"},
      {"drop of no item",
       "SELECT COUNT(*) FROM drops d WHERE NOT EXISTS (SELECT 1 FROM items i WHERE "
       "replace(i.name, char(96), char(39)) = replace(d.item_name, char(96), char(39)))"},
      {"slot outside the slot groups",
       "SELECT COUNT(*) FROM item_slots WHERE slot NOT IN ('EAR','HEAD','FACE','NECK','SHOULDERS',"
       "'ARMS','BACK','WRIST','RANGE','HANDS','PRIMARY','SECONDARY','FINGER','CHEST','LEGS','FEET',"
       "'WAIST','AMMO','ANY')"},
      {"curve gap", "SELECT 16 * 60 - COUNT(*) FROM class_base_curve WHERE level BETWEEN 1 AND 60"},
  };
  for (const Case& c : cases) EXPECT_EQ(count(c.sql), 0) << c.what;
}

// Each feature of the planner finds at least one row to work on.
TEST_F(SampleWiki, CoversEveryFeature) {
  struct Case {
    const char* what;
    const char* sql;
    // The least count the query must reach for the feature to be covered.
    long long at_least;
  };
  // Where at_least equals the length of an IN list, as with the 16 class pairs, 15 races, 15 eras
  // and 7 spa values, every listed value must occur. The class check matches id and abbreviation
  // as a pair, so a class under the wrong id does not count. A product of two subqueries, as in
  // stances and invocations, reaches 1 only when both counts are nonzero: 3 stances and 0
  // invocations give 0.
  const Case cases[] = {
      {"classes in canonical order",
       "SELECT COUNT(*) FROM class WHERE (id, abbr) IN (VALUES "
       "(1,'WAR'),(2,'CLR'),(3,'PAL'),(4,'RNG'),"
       "(5,'SHD'),(6,'DRU'),(7,'MNK'),(8,'BRD'),(9,'ROG'),(10,'SHM'),(11,'NEC'),(12,'WIZ'),(13,'"
       "MAG'),"
       "(14,'ENC'),(15,'BST'),(16,'BER'))",
       16},
      {"races with seven base stats", "SELECT COUNT(DISTINCT race_id) FROM race_base_stats", 16},
      {"coded races",
       "SELECT COUNT(*) FROM race WHERE name IN "
       "('Ogre','Dwarf','Gnome','Human','Iksar','Kerra','Troll',"
       "'Froglok','Dark Elf','Half Elf','Halfling','High Elf','Wood Elf','Barbarian','Erudite')",
       15},
      {"eras of both era lists",
       "SELECT COUNT(DISTINCT era) FROM items WHERE era IN ('Classic','Fear','Hate','Sky','Temple',"
       "'Paineel','Kunark','Chardok Revamp','Epic Quests','Velious','FearHateRevamp','Vazlore "
       "Only',"
       "'Hole','Stonebrunt','Warrens')",
       15},
      {"slot groups", "SELECT COUNT(DISTINCT slot) FROM item_slots", 19},
      {"member source kinds",
       "SELECT COUNT(DISTINCT source_kind) FROM buff_line_member WHERE source_kind IN "
       "('SPELL','CLICK','PROC','WORN','CONSUMABLE')",
       5},
      {"spells in two or more lines",
       "SELECT COUNT(*) FROM (SELECT spell_id FROM spell_buff_line GROUP BY spell_id HAVING "
       "COUNT(*) >= 2)",
       2},
      {"pet buff lines", "SELECT COUNT(*) FROM buff_line WHERE category = 'PET_SEED'", 1},
      {"song values",
       "SELECT COUNT(*) FROM buff_line_member WHERE value_max_instrument IS NOT NULL", 1},
      {"one- and two-handed weapons",
       "SELECT COUNT(DISTINCT substr(weapon_skill, 1, 2)) FROM items WHERE dmg IS NOT NULL AND "
       "substr(weapon_skill, 1, 2) IN ('1H','2H')",
       2},
      {"haste items", "SELECT COUNT(*) FROM items WHERE haste_pct > 0", 1},
      {"race markers",
       "SELECT COUNT(DISTINCT race) FROM item_races WHERE race IN ('except','NONE','ALL')", 3},
      {"deity limits", "SELECT COUNT(*) FROM item_deity", 1},
      {"effect kinds",
       "SELECT COUNT(DISTINCT activation_type) FROM item_effect WHERE activation_type IN "
       "('ORNAMENTATION','FOCUS','CLICK','WORN','PROC')",
       5},
      {"regen effects", "SELECT COUNT(*) FROM item_effect WHERE lower(effect_name) LIKE '%regen%'",
       1},
      {"per tick regen",
       "SELECT COUNT(*) FROM spell_effect WHERE stat = 'HP' AND lower(raw_text) LIKE '%per tick%'",
       1},
      {"focus kinds in client data",
       "SELECT COUNT(DISTINCT spa) FROM spell_client_effect WHERE spa IN "
       "(124,125,127,128,129,131,132)",
       7},
      {"summons without estimates",
       "SELECT COUNT(*) FROM spell_pet_summon WHERE spell_id NOT IN (SELECT spell_id FROM "
       "pet_summon_estimate)",
       1},
      {"summons filled by estimates",
       "SELECT COUNT(*) FROM spell_pet_summon p JOIN pet_summon_estimate e USING (spell_id) "
       "WHERE p.base_pet_level IS NULL AND e.base_pet_level IS NOT NULL",
       1},
      {"gem AA", "SELECT COUNT(*) FROM aa WHERE name = 'Mnemonic Retention'", 1},
      {"AA categories",
       "SELECT COUNT(DISTINCT category) FROM aa WHERE category IN "
       "('GENERAL','ARCHETYPE','CLASS','SPECIAL')",
       4},
      {"stances and invocations",
       "SELECT (SELECT COUNT(*) FROM stance) * (SELECT COUNT(*) FROM invocation)", 1},
      {"skills of every class", "SELECT COUNT(DISTINCT class_abbr) FROM class_skill", 16},
      {"spell sources", "SELECT COUNT(DISTINCT source_type) FROM spell_source", 7},
      {"drops with zones",
       "SELECT COUNT(*) FROM drops d JOIN mobs m ON m.name = d.mob_name WHERE m.zone IS NOT NULL",
       1},
      {"spells of NPCs only, flagged and unflagged",
       "SELECT (SELECT COUNT(*) FROM spell WHERE is_npc_only = 1) * (SELECT COUNT(*) FROM spell "
       "WHERE is_npc_only IS NULL)",
       1},
      {"spell with an open song flag", "SELECT COUNT(*) FROM spell WHERE is_song IS NULL", 1},
      {"cast time only in the client file",
       "SELECT COUNT(*) FROM spell s JOIN spell_client_file f ON f.spell_id = s.id WHERE "
       "s.casting_time IS NULL AND f.cast_ms = 2500",
       1},
      {"client descriptions and damage",
       "SELECT COUNT(*) FROM spell_client WHERE resolved_description IS NOT NULL AND dmg_max IS "
       "NOT NULL",
       1},
      {"sources of unknown and research type",
       "SELECT COUNT(DISTINCT source_type) FROM spell_source WHERE source_type IN "
       "('UNKNOWN','RESEARCH')",
       2},
      {"class sources", "SELECT COUNT(*) FROM spell_source WHERE class_source IS NOT NULL", 1},
      {"spell scrolls on items", "SELECT COUNT(*) FROM spell_item_source", 1},
      {"backtick items dropped under an apostrophe",
       "SELECT COUNT(*) FROM items i JOIN drops d ON d.item_name = replace(i.name, char(96), "
       "char(39)) WHERE i.name LIKE '%`%'",
       1},
      {"drops of mobs without a mobs row",
       "SELECT COUNT(*) FROM drops WHERE mob_name NOT IN (SELECT name FROM mobs)", 1},
      {"mob names shared by several mobs",
       "SELECT COUNT(*) FROM (SELECT name FROM mobs GROUP BY name HAVING COUNT(*) > 1)", 1},
      {"mob levels as numbers and as text",
       "SELECT COUNT(DISTINCT typeof(level)) FROM mobs WHERE typeof(level) IN ('integer','text')",
       2},
      {"focus limits of every kind",
       "SELECT COUNT(DISTINCT spa) FROM spell_client_effect WHERE spa IN (134,138,140,141,142)", 5},
      {"effect names of tier II and beyond",
       "SELECT (SELECT COUNT(*) FROM item_effect WHERE effect_name LIKE '% II') * (SELECT COUNT(*) "
       "FROM item_effect WHERE effect_name LIKE '% IV')",
       1},
      {"effect rows with maximums",
       "SELECT COUNT(*) FROM spell_effect WHERE max_amount IS NOT NULL", 1},
  };
  // GE rather than EQ, so the generator may add rows without breaking these checks.
  for (const Case& c : cases) EXPECT_GE(count(c.sql), c.at_least) << c.what;
}

}  // namespace
