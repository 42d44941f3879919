/*
 * Turns file bytes into text: read_client_file reads the whole file with its version identity,
 * lossy readers pass the bytes through lossy_utf8, and strict readers refuse text that is not
 * valid UTF-8.
 */
#include "app/gamefiles/decoding.hpp"

#include "app/platform/file_replace.hpp"
#include "app/platform/nul_path.hpp"
#include "engine/support/format.hpp"
#include "engine/support/text.hpp"

namespace vaz {

std::string lossy_utf8(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  for (std::size_t pos = 0; pos < bytes.size();) {
    const Utf8Step step = decode_utf8_step(bytes, pos);
    // A step that decodes to U+FFFD, which includes an ill-formed sequence of step.length bytes,
    // is written as one fresh U+FFFD. The bytes of any other step are copied as they are.
    if (step.code_point == kReplacementCharacter) {
      append_utf8(text, step.code_point);
    } else {
      text.append(bytes.substr(pos, step.length));
    }
    pos += step.length;
  }
  return text;
}

Result<FileText> read_client_file(const std::filesystem::path& path) {
  auto file = read_file_version(path);
  // A path with a NUL in it would be shown cut short; its refusal says so without it.
  if (!file && !has_nul(path.native())) {
    return fail(vaz::format("could not read {} ({})", path.string(), file.error()));
  }
  return file;
}

Result<std::string> read_lossy_text(const std::filesystem::path& path) {
  TRY(file, read_client_file(path));
  return lossy_utf8(file.text);
}

Result<FileText> read_strict_file(const std::filesystem::path& path) {
  TRY(file, read_client_file(path));
  if (!is_valid_utf8(file.text)) return fail(std::string(kNotUtf8));
  return file;
}

Result<std::string> read_strict_text(const std::filesystem::path& path) {
  TRY(file, read_strict_file(path));
  return std::move(file.text);
}

}  // namespace vaz
