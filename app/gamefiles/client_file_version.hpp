#pragma once
// The version of a client file that the page holds between reading the file and writing it back
// whole, so that the write replaces only what the page read: the digest of the file's bytes and
// the path they were read at, as one text. The page keeps it as it came and sends it back; it
// means nothing else.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vaz {

// "{digest of bytes}:{path}", the path's ill-formed UTF-8 as U+FFFD.
std::string client_file_version(const std::filesystem::path& path, std::string_view bytes);

// How the version a writer holds stands to the bytes now at `path`.
enum class HeldVersion {
  current,   // it is the version of exactly these bytes at this path
  outdated,  // it is a version of this path, but its bytes have changed since
  other,     // none, or the version of another path: the writer never read this file
};
HeldVersion held_version(const std::optional<std::string>& held, const std::filesystem::path& path,
                         std::string_view bytes);

}  // namespace vaz
