/*
 * Checks OptionalText and TextList against the std::optional<std::string> and
 * std::vector<std::string> they stand for, over the shared kTexts. OptionalText must keep each
 * text byte for byte and handle copy, move, self-assignment and reset. TextList must equal the
 * vector it was built from, however it was filled.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/support/optional_text.hpp"
#include "engine/support/text_list.hpp"

namespace vaz {
namespace {

using namespace std::string_literals;

// Lengths around the seven bytes kept inside the word, an empty text and a zero byte.
const std::vector<std::string> kTexts = {
    "", "A", "WAR\0X"s, "PRIMARY", "SV FIRE!", "MAGIC ITEM", std::string(300, 'x') + "caf\xC3\xA9",
};

TEST(OptionalText, KeepsEveryTextWholeAndTellsAbsentFromEmpty) {
  // A default OptionalText is absent, which differs from holding the empty text that kTexts also
  // covers.
  const OptionalText absent;
  EXPECT_FALSE(absent.has_value());
  EXPECT_EQ(absent, std::nullopt);
  EXPECT_EQ(absent.value_or("none"), "none");
  EXPECT_THROW((void)absent.value(), std::bad_optional_access);
  for (const std::string& text : kTexts) {
    const OptionalText kept(text);
    ASSERT_TRUE(kept.has_value()) << text;
    EXPECT_EQ(*kept, text);
    EXPECT_EQ(kept->size(), text.size());
    EXPECT_EQ(kept, text);
    EXPECT_NE(kept, absent);
    EXPECT_EQ(kept.to_optional(), std::optional<std::string>(text));

    OptionalText copy = kept;
    EXPECT_EQ(copy, kept);
    OptionalText moved = std::move(copy);
    EXPECT_EQ(*moved, text);
    EXPECT_FALSE(copy.has_value());  // NOLINT(bugprone-use-after-move): moved from is absent
    moved = *moved;                  // assigned from a view into itself
    EXPECT_EQ(*moved, text);
    const OptionalText& same = moved;
    moved = same;
    EXPECT_EQ(*moved, text);
    moved.reset();
    EXPECT_EQ(moved, absent);
  }
  // Texts of seven or more bytes that differ only in their last byte must still compare unequal.
  EXPECT_NE(OptionalText("PRIMARY"), OptionalText("PRIMARx"));
  EXPECT_NE(OptionalText("MAGIC ITEM"), OptionalText("MAGIC ITEm"));
}

TEST(TextList, ReadsAsTheVectorItWasMadeFrom) {
  std::vector<std::string> texts;
  TextList pushed;
  for (const std::string& text : kTexts) {
    texts.push_back(text);
    pushed.push_back(text);
    // Each prefix of kTexts is built both from a vector and by push_back, and the two lists must
    // agree.
    const TextList made(texts);
    ASSERT_EQ(made.size(), texts.size());
    EXPECT_EQ(made, pushed);
    EXPECT_EQ(made.to_vector(), texts);
    for (size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(made[i], texts[i]);
  }
  TextList copy = pushed;
  EXPECT_EQ(copy, pushed);
  copy.clear();
  EXPECT_TRUE(copy.empty());
  EXPECT_EQ(copy.begin(), copy.end());
  EXPECT_NE(pushed, copy);
  // The same characters split differently are another list.
  EXPECT_NE((TextList{"ab", "c"}), (TextList{"a", "bc"}));
  // A list holding one empty text is not an empty list.
  EXPECT_NE((TextList{""}), TextList{});
}

}  // namespace
}  // namespace vaz
