// The build record reader on any text: parsed as the page sends it (a repeated key keeps its last
// value) and as a build file holds it (repeated keys kept, so they are reported). Whatever it reads
// must write back to a record that reads again to the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/model/build_input.hpp"
#include "engine/support/json_read.hpp"

namespace {

std::string written(const vaz::BuildInput& build) {
  vaz::JsonWriter w;
  vaz::write_json(w, build);
  return w.take();
}

void read_and_round_trip(const vaz::Json& json) {
  auto build = vaz::read_build_input(json);
  if (!build) return;
  const std::string text = written(*build);
  auto again_json = vaz::parse_json(text);
  if (!again_json) std::abort();
  auto again = vaz::read_build_input(*again_json);
  if (!again || written(*again) != text) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (auto json = vaz::parse_json(text)) read_and_round_trip(*json);
  if (auto json = vaz::parse_json_keeping_duplicates(text)) read_and_round_trip(*json);
  return 0;
}
