// Skills of a set of classes folded into one row per skill.
#include "app/commands/skills.hpp"

#include <gtest/gtest.h>

#include "tests/app/db/db_fixture.hpp"

namespace vaz {
namespace {

using testing::memory_db;

// Kick is listed twice for WAR, Dodge has NULL trained_at and cap, and Bash and Meditate belong to
// classes the tests do not ask for.
constexpr std::string_view kSkills = R"sql(
CREATE TABLE class_skill (name, class_abbr, trained_at, cap);
INSERT INTO class_skill VALUES
  ('Defense', 'WAR', 1, 200), ('Defense', 'ROG', 5, 200),
  ('Dodge', 'WAR', NULL, NULL), ('Dodge', 'ROG', NULL, NULL),
  ('Kick', 'WAR', 10, 100), ('Kick', 'WAR', 10, 100),
  ('Bash', 'PAL', 6, 50), ('Meditate', 'CLR', 1, 235);
)sql";

TEST(QuerySkills, FoldsRowsOfTheRequestedClasses) {
  Connection db = memory_db(kSkills);
  const std::vector<std::string> classes{"WAR", "ROG", "MNK"};
  auto rows = load_skills(db, classes);
  ASSERT_TRUE(rows) << rows.error();
  // MNK has no rows and adds nothing. The duplicate Kick row is kept, so WAR appears twice in its
  // classes, and Defense's trained_at of 1 comes from the WAR row.
  EXPECT_EQ(
      to_json(*rows),
      R"([{"name":"Defense","trained_at":1,"cap":200,"best_class":"ROG","classes":["ROG","WAR"]},)"
      R"({"name":"Dodge","trained_at":null,"cap":null,"best_class":null,"classes":["ROG","WAR"]},)"
      R"({"name":"Kick","trained_at":10,"cap":100,"best_class":"WAR","classes":["WAR","WAR"]}])");
}

TEST(QuerySkills, EmptyWithoutClassesOrTableAndFailsOnABadRow) {
  Connection db = memory_db(kSkills);
  // An empty class list and a missing table both give an empty success; the results are
  // dereferenced, so a failure here would crash rather than fail the check.
  EXPECT_TRUE(load_skills(db, {})->empty());
  Connection no_table = memory_db("CREATE TABLE other (x);");
  const std::vector<std::string> classes{"WAR"};
  EXPECT_TRUE(load_skills(no_table, classes)->empty());
  // The table has no declared types, so the text '1' is stored as trained_at, and one such row
  // fails the whole load instead of being skipped.
  Connection bad =
      memory_db(std::string(kSkills) + "INSERT INTO class_skill VALUES ('Kick', 'WAR', '1', 5);");
  EXPECT_FALSE(load_skills(bad, classes));
}

}  // namespace
}  // namespace vaz
