/*
 * Tests the [Socials] section of a client ini. write_socials_ini turns socials into PageNButtonM
 * key lines, and socials_from_text reads them back. rewrite_socials_section puts a set of lines
 * into a file's text in place of the old section, and read_social takes one social from JSON in
 * object or array form. One test chains writer, rewrite and reader to check a round trip.
 */
#include "app/gamefiles/socials.hpp"

#include <gtest/gtest.h>

namespace vaz {
namespace {

using Lines = std::vector<std::string>;

TEST(Socials, SectionLines) {
  // Fields are page, button, name, colour and lines.
  const std::vector<Social> socials = {
      {2, 1, "Later", 3, {"/sit"}}, {1, 2, "Gaps", -4, {"a", "", "c", "", "", "sixth"}},
      {1, 1, "", 0, {"", ""}},  // nothing to write
      {1, 2, "Dup", 0, {}},         {1, 3, "Bad\r\n[Keys]", 0, {"/say x\nPage9Button9Name=y"}},
  };
  // Traced: output is ordered by page then button, with the two 1/2 entries kept in input order.
  // The nameless, empty entry writes nothing and is not counted. Blank lines are skipped but keep
  // their number, so c is Line3, and sixth falls past the five written. CR and LF become spaces.
  const auto out = write_socials_ini(socials);
  EXPECT_EQ(out.count, 4u);
  EXPECT_EQ(out.lines,
            (Lines{"Page1Button2Name=Gaps", "Page1Button2Color=-4", "Page1Button2Line1=a",
                   "Page1Button2Line3=c", "Page1Button2Name=Dup", "Page1Button2Color=0",
                   "Page1Button3Name=Bad  [Keys]", "Page1Button3Color=0",
                   "Page1Button3Line1=/say x Page9Button9Name=y", "Page2Button1Name=Later",
                   "Page2Button1Color=3", "Page2Button1Line1=/sit"}));
}

TEST(Socials, ReadingTheSection) {
  // Traced against want: the section header matches in any case, and a later one is read too. Page
  // and Button must be spelled so, while name and COLOR match in any case. Page takes a plus sign
  // and Button does not. A colour that is no number reads as 0, and the last Name wins. A button
  // with only a colour or only Line0 is not reported.
  const std::string text =
      "[Socials]\n"
      "Page1Button2name=Hi\n"
      "page1Button3Name=ignored\n"
      "Page1button4Name=ignored\n"
      "Page+1Button5Name=plus page\n"
      "Page1Button+6Name=ignored\n"
      "Page1Button7Line7=seven\n"
      "Page1Button7Line1=one\n"
      "Page1Button8COLOR= -12 \n"
      "Page1Button8Name=Coloured\n"
      "Page1Button9Color=red\n"
      "Page1Button9Name=Bad colour\n"
      "Page1Button10Color=5\n"  // colour only: not reported
      "Page1Button11LINE1=no such field\n"
      "Page1Button11line2= kept blank\n"
      "Page1Button11Line4=\n"
      "Page1Button12Line0=never used\n"
      "Page1Button13Line99999=far\n"
      "Page1Button13Line4294967295=\n"
      "Page1Button13Name=first\n"
      "Page1Button13Name=second\n"
      "[Keys]\nPage3Button1Name=other section\n"
      "[socials]\r\nPage2Button1Name=second section\r\n";
  const auto got = socials_from_text(text);
  const std::vector<Social> want = {
      {1, 2, "Hi", 0, {}},
      {1, 5, "plus page", 0, {}},
      {1, 7, "", 0, {"one", "", "", "", ""}},
      {1, 8, "Coloured", -12, {}},
      {1, 9, "Bad colour", 0, {}},
      {1, 11, "", 0, {"", " kept blank"}},
      {1, 13, "second", 0, {"", "", "", "", ""}},
      {2, 1, "second section", 0, {}},
  };
  EXPECT_EQ(to_json(got), to_json(want));
}

TEST(Socials, AByteOrderMarkBeforeTheHeaderIsNoPartOfIt) {
  EXPECT_EQ(socials_from_text("\xEF\xBB\xBF[Socials]\r\nPage1Button1Name=Hi\r\n"),
            (std::vector<Social>{{1, 1, "Hi", 0, {}}}));
}

TEST(Socials, WrittenThenReadBack) {
  const std::vector<Social> socials = {{1, 1, "Assist", 2, {"/assist", "/attack on"}},
                                       {10, 12, "Gap", 15, {"", "/sit"}}};
  const auto lines = write_socials_ini(socials).lines;
  const auto text = rewrite_socials_section("[Keys]\r\nA=1\r\n", lines);
  // The lines written, put into a file without the section, read back to the same socials, gaps
  // and colours included.
  EXPECT_EQ(socials_from_text(text), socials);
}

TEST(Socials, RewriteReplacesTheWholeBody) {
  const Lines lines = {"Page1Button1Name=N", "Page1Button1Color=0"};
  struct Case {
    std::string_view name, text, want;
  };
  // Traced: a missing section is added after a blank line. Otherwise everything up to the next
  // header, comments and blank lines included, is replaced, while the header line stays as
  // written. Only the first matching section changes, and a mark at the start stays. A file with
  // any CRLF comes out all CRLF.
  const Case cases[] = {
      {"no section", "[Keys]\nA=1\n",
       "[Keys]\nA=1\n\n[Socials]\nPage1Button1Name=N\nPage1Button1Color=0"},
      {"last section with final break", "[A]\r\nx\r\n[Socials]\r\n; old\r\nPage1Button1Name=O\r\n",
       "[A]\r\nx\r\n[Socials]\r\nPage1Button1Name=N\r\nPage1Button1Color=0"},
      {"last section without final break", "[Socials]\nold",
       "[Socials]\nPage1Button1Name=N\nPage1Button1Color=0"},
      {"middle section, second kept", "[A]\nq=1\n [SOCIALS] \nold\n\n  [B]\nr=2\n[Socials]\nkept\n",
       "[A]\nq=1\n [SOCIALS] \nPage1Button1Name=N\nPage1Button1Color=0\n  "
       "[B]\nr=2\n[Socials]\nkept\n"},
      {"byte-order mark before the header kept", "\xEF\xBB\xBF[Socials]\r\nold\r\n[B]",
       "\xEF\xBB\xBF[Socials]\r\nPage1Button1Name=N\r\nPage1Button1Color=0\r\n[B]"},
      {"byte-order mark kept before an appended section", "\xEF\xBB\xBF[Keys]",
       "\xEF\xBB\xBF[Keys]\n[Socials]\nPage1Button1Name=N\nPage1Button1Color=0"},
      {"mixed endings come out uniform", "a\nb\r\n[Socials]",
       "a\r\nb\r\n[Socials]\r\nPage1Button1Name=N\r\nPage1Button1Color=0"},
  };
  for (const auto& c : cases) EXPECT_EQ(rewrite_socials_section(c.text, lines), c.want) << c.name;
  // No lines leave the header with an empty body.
  EXPECT_EQ(rewrite_socials_section("[Socials]\nold\n[B]", {}), "[Socials]\n[B]");
}

TEST(Socials, FromJson) {
  // The object form ignores unknown keys; the array form gives the same fields by position.
  auto object = read_social(
      *parse_json(R"({"page":1,"button":2,"name":"n","color":-1,"lines":["a"],"x":0})"));
  ASSERT_TRUE(object) << object.error();
  EXPECT_EQ(*object, (Social{1, 2, "n", -1, {"a"}}));
  auto array = read_social(*parse_json(R"([1,2,"n",-1,["a"]])"));
  ASSERT_TRUE(array) << array.error();
  EXPECT_EQ(*array, *object);
  EXPECT_EQ(read_social(*parse_json(R"({"page":1,"button":2,"name":"n","color":0})")).error(),
            "missing field `lines`");
  EXPECT_EQ(read_social(*parse_json_keeping_duplicates(
                            R"({"page":1,"page":1,"button":2,"name":"n","color":0,"lines":[]})"))
                .error(),
            "duplicate field `page`");
  // A negative page is refused.
  EXPECT_FALSE(
      read_social(*parse_json(R"({"page":-1,"button":2,"name":"n","color":0,"lines":[]})")));
}

}  // namespace
}  // namespace vaz
