// A build file's text as import reads it. What reads must be written back by export to a file
// that imports to the same build.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/commands/build_files.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  constexpr std::string_view kFile = "shared.vazbuild.json";
  auto build = vaz::parse_build_file(text, kFile);
  if (!build) return 0;
  auto again = vaz::parse_build_file(vaz::build_file_text(*build), kFile);
  if (!again || *again != *build) std::abort();
  return 0;
}
