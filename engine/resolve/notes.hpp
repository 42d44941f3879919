#pragma once
// The free-text notes under every resolved build.
#include <span>
#include <string>
#include <vector>

#include "engine/model/build_input.hpp"

namespace vaz {

std::vector<std::string> build_notes(const BuildInput& build,
                                     std::span<const std::string> locked_classes);

}  // namespace vaz
