// The socials section: reading any text, writing what was read into it again, and reading that
// back; no button has more than five lines, no more buttons are written than were read, a
// byte-order mark at the start stays there, and the file reads back as the section written.
#include "app/gamefiles/socials.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/support/text.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto socials = vaz::socials_from_text(text);
  for (const auto& social : socials) {
    if (social.lines.size() > vaz::kSocialLines) std::abort();
  }
  const auto section = vaz::write_socials_ini(socials);
  const std::string rewritten = vaz::rewrite_socials_section(text, section.lines);
  if (section.count > socials.size()) std::abort();
  // A byte-order mark stays at the start and is no part of the first line.
  if (text.starts_with(vaz::kByteOrderMark) != rewritten.starts_with(vaz::kByteOrderMark)) {
    std::abort();
  }
  // Read back, the file gives the buttons of the section written, whatever else it holds.
  std::string written = std::string(vaz::kSocialsHeader);
  for (const auto& line : section.lines) written += "\n" + line;
  if (vaz::socials_from_text(rewritten) != vaz::socials_from_text(written)) std::abort();
  return 0;
}
