#pragma once
// The page, its brand images and icons, compiled into the program Brotli-compressed and decoded
// only when served.
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vaz {

struct EmbeddedAsset {
  std::string_view path;  // absolute, e.g. "/icons/item_501.png"
  std::string_view mime;
  std::string_view compressed;
  std::size_t size;  // decoded bytes
};

// Every embedded asset, sorted by path; defined by the generated table.
std::span<const EmbeddedAsset> embedded_assets();

struct ServedAsset {
  std::string_view mime;
  std::string bytes;
};

// The program's own icon where no icon theme provides one: the window's icon then, and always the
// browser tab's icon.
inline constexpr std::string_view kProgramLogoAsset = "/brand/logo.png";

// The asset a request path names ("/" is the page itself); nullopt answers "not found".
std::optional<ServedAsset> find_asset(std::string_view path);

}  // namespace vaz
