#pragma once
// How the bytes of a file the user opened become text. Each reader keeps its mode: lossy readers
// turn ill-formed UTF-8 into U+FFFD and never fail on bytes; strict readers fail with
// "stream did not contain valid UTF-8". Neither strips a byte-order mark: the line rules of the
// client files (client_lines) leave it out of the first line, and a rewrite keeps it. A file that
// cannot be read at all is refused with its path: "could not read {path} ({cause})".
#include <filesystem>
#include <string>
#include <string_view>

#include "app/platform/file_replace.hpp"
#include "engine/support/expected.hpp"

namespace vaz {

// Every ill-formed sequence replaced by U+FFFD, as decode_utf8_step reads it.
std::string lossy_utf8(std::string_view bytes);

// The whole file's bytes as stored, with the identity of the version read; only a failed read is
// an error.
Result<FileText> read_client_file(const std::filesystem::path& path);

// The whole file, decoded lossily; only a failed read is an error.
Result<std::string> read_lossy_text(const std::filesystem::path& path);

// The whole file, which must be valid UTF-8, with the identity a write built from it checks
// before it replaces the file.
Result<FileText> read_strict_file(const std::filesystem::path& path);
Result<std::string> read_strict_text(const std::filesystem::path& path);

}  // namespace vaz
