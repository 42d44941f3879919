#include "app/dispatch/command_groups.hpp"

namespace vaz {

std::vector<std::span<const Command>> command_groups() {
  return {
      application_commands(),
  };
}

}  // namespace vaz
