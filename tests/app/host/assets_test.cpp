#include "app/host/assets.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace vaz {
namespace {

namespace fs = std::filesystem;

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
      const std::string path =
          (fs::path("/") / fs::relative(entry.path(), folder)).generic_string();
      const auto asset = find_asset(path);
      ASSERT_TRUE(asset) << path;
      EXPECT_EQ(asset->bytes, file_bytes(entry.path())) << path;
      ++files;
    }
  }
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
    EXPECT_FALSE(find_asset(path)) << path;
  }
}

TEST(Assets, TheTableIsSortedForLookup) {
  const auto table = embedded_assets();
  for (size_t i = 1; i < table.size(); ++i) EXPECT_LT(table[i - 1].path, table[i].path);
}

}  // namespace
}  // namespace vaz
