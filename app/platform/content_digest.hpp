#pragma once
// A digest of a file's bytes that tells one version of its content from another: SHA-256, so no
// edit a program makes to a file gives the digest of the content it had before.
#include <string>
#include <string_view>

namespace vaz {

// The SHA-256 of `bytes` in 64 lower-case hexadecimal digits.
std::string content_digest(std::string_view bytes);

}  // namespace vaz
