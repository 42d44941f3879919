#pragma once
// How the bytes of a client file become text. Each reader keeps its mode: lossy readers turn
// ill-formed UTF-8 into U+FFFD and never fail on bytes; strict readers (read_utf8_file) fail with
// "stream did not contain valid UTF-8". Neither strips a byte-order mark.
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/support/expected.hpp"

namespace vaz {

// Every ill-formed sequence replaced by U+FFFD, as decode_utf8_step reads it.
std::string lossy_utf8(std::string_view bytes);

// The whole file, decoded lossily; only a failed read is an error (the system's message).
Result<std::string> read_lossy_text(const std::filesystem::path& path);

}  // namespace vaz
