/*
 * Looks up an embedded asset by its request path, using a binary search over the path-sorted
 * table, then Brotli-decodes it into a buffer of its recorded size. A path that is not in the
 * table, or a decode that fails, gives nullopt.
 */
#include "app/host/assets.hpp"

#include <brotli/decode.h>

#include <algorithm>

namespace vaz {

namespace {

std::optional<std::string> decode(const EmbeddedAsset& asset) {
  std::string out(asset.size, '\0');
  size_t decoded = asset.size;
  const auto status = BrotliDecoderDecompress(
      asset.compressed.size(), reinterpret_cast<const uint8_t*>(asset.compressed.data()), &decoded,
      reinterpret_cast<uint8_t*>(out.data()));
  // A table entry that does not decode to its recorded size is as good as missing.
  if (status != BROTLI_DECODER_RESULT_SUCCESS || decoded != asset.size) return std::nullopt;
  return out;
}

}  // namespace

std::optional<ServedAsset> find_asset(std::string_view path) {
  if (path.empty() || path == "/") path = "/index.html";
  const auto table = embedded_assets();
  // The lower_bound search relies on embedded_assets() being sorted by path. A miss lands on the
  // next path or on end, which is why the equality check follows.
  const auto it = std::ranges::lower_bound(table, path, {}, &EmbeddedAsset::path);
  if (it == table.end() || it->path != path) return std::nullopt;
  auto bytes = decode(*it);
  if (!bytes) return std::nullopt;
  return ServedAsset{it->mime, std::move(*bytes)};
}

}  // namespace vaz
