/*
 * Checks the embedded asset table against the build output. Each regular file under the embedded
 * folders must be found by its slash-rooted relative path, with identical bytes, and the table
 * must hold no other entries. The page and brand images must carry their MIME types, and near-miss
 * paths must not be found. Every icon id in the sample world database must resolve to an image.
 * The table must be in strictly ascending path order.
 */
#include "app/host/assets.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/db/wiki_db.hpp"

namespace vaz {
namespace {

namespace fs = std::filesystem;

// Reads in binary mode so the comparison is byte for byte, with no newline translation.
std::string file_bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The folders the build embeds: the page it built (or the placeholder when it could not build the
// page) and the drawn images.
std::vector<fs::path> embedded_folders() {
  const fs::path dist = fs::path(VAZ_BINARY_DIR) / "page" / "dist";
  return {fs::exists(dist / "index.html") ? dist : fs::path(VAZ_BINARY_DIR) / "placeholder",
          fs::path(VAZ_BINARY_DIR) / "art" / "files"};
}

TEST(Assets, EveryBuiltFileIsServedWithItsBytes) {
  size_t files = 0;
  for (const auto& folder : embedded_folders()) {
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
      if (!entry.is_regular_file()) continue;
      // Maps, for example, <folder>/brand/logo.png to "/brand/logo.png"; generic_string keeps
      // forward slashes on any platform.
      const std::string path =
          (fs::path("/") / fs::relative(entry.path(), folder)).generic_string();
      const auto asset = find_asset(path);
      ASSERT_TRUE(asset) << path;
      EXPECT_EQ(asset->bytes, file_bytes(entry.path())) << path;
      ++files;
    }
  }
  // Every file counted was found above, so an equal count leaves no room for table entries without
  // a built file.
  EXPECT_EQ(files, embedded_assets().size()) << "the table holds files the build did not make";
}

TEST(Assets, BrandImagesAndThePageHaveTheirTypes) {
  struct Case {
    std::string_view path, mime;
  };
  constexpr Case cases[] = {
      {"/", "text/html; charset=utf-8"},
      {"/index.html", "text/html; charset=utf-8"},
      {"/brand/logo-sm.png", "image/png"},
      {"/brand/logo.png", "image/png"},
      {"/brand/spellbook-emblem.png", "image/png"},
      {"/brand/emblem.png", "image/png"},
      {"/brand/banner.png", "image/png"},
  };
  for (const auto& c : cases) {
    const auto asset = find_asset(c.path);
    ASSERT_TRUE(asset) << c.path;
    EXPECT_EQ(asset->mime, c.mime) << c.path;
  }
}

TEST(Assets, AnyOtherPathIsNotFound) {
  for (std::string_view path : {"/icons/item_0.png", "/icons/item_.png", "/brand/logo",
                                "/index.htm", "/index.html/", "index.html", "/../index.html",
                                "/brand/../index.html", "/ICONS/x.png", "/index.html?x=1"}) {
    // Lookup is exact: no case folding, no trailing-slash or query stripping, and no resolving of
    // "..".
    EXPECT_FALSE(find_asset(path)) << path;
  }
}

// The page asks for the icon of every item and spell by its id; the sample world shipped with the
// program names no icon without an image.
TEST(Assets, EveryIconTheSampleWorldNamesIsDrawn) {
  auto db = open_wiki_db(fs::path(VAZ_BINARY_DIR) / "resources" / "wiki.db");
  ASSERT_TRUE(db) << db.error();
  struct Kind {
    std::string_view sql, prefix;
  };
  constexpr Kind kinds[] = {
      {"SELECT DISTINCT CAST(icon_id AS TEXT) FROM items WHERE icon_id IS NOT NULL",
       "/icons/item_"},
      {"SELECT DISTINCT CAST(icon AS TEXT) FROM spell WHERE icon IS NOT NULL", "/icons/spellicon_"},
  };
  for (const auto& kind : kinds) {
    auto st = db->prepare(kind.sql);
    ASSERT_TRUE(st) << st.error();
    size_t ids = 0;
    // The loop ends when step fails or reports no further row.
    for (auto row = st->step(); row && *row; row = st->step()) {
      const std::string id = reinterpret_cast<const char*>(sqlite3_column_text(st->handle(), 0));
      const std::string path = std::string(kind.prefix) + id + ".png";
      EXPECT_TRUE(find_asset(path)) << path << " is named by the sample world but not drawn";
      ++ids;
    }
    // An empty result would pass vacuously, so each query must name at least one id.
    EXPECT_GT(ids, 0u) << kind.sql;
  }
}

TEST(Assets, TheTableIsSortedForLookup) {
  const auto table = embedded_assets();
  // Strict less-than also rules out two entries with the same path.
  for (size_t i = 1; i < table.size(); ++i) EXPECT_LT(table[i - 1].path, table[i].path);
}

}  // namespace
}  // namespace vaz
