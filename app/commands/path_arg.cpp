/*
 * Turns the text argument at a key into an absolute path.
 */
#include "app/commands/path_arg.hpp"

#include "app/platform/absolute_path.hpp"

namespace vaz {

Result<std::string> path_arg(Args& args, std::string_view key) {
  TRY(typed, args.text(key));
  return absolute_path(typed);
}

}  // namespace vaz
