#include "app/gamefiles/decoding.hpp"

#include "app/platform/file_replace.hpp"
#include "engine/support/text.hpp"

namespace vaz {

std::string lossy_utf8(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  for (std::size_t pos = 0; pos < bytes.size();) {
    const Utf8Step step = decode_utf8_step(bytes, pos);
    if (step.code_point == kReplacementCharacter) {
      append_utf8(text, step.code_point);
    } else {
      text.append(bytes.substr(pos, step.length));
    }
    pos += step.length;
  }
  return text;
}

Result<std::string> read_lossy_text(const std::filesystem::path& path) {
  TRY(bytes, read_file_bytes(path));
  return lossy_utf8(bytes);
}

}  // namespace vaz
