/*
 * Builds one table of every command, sorted once, then answers each call by a binary search on the
 * exact name and runs its body, turning anything it throws into an error reply.
 */
#include "app/dispatch/dispatcher.hpp"

#include <algorithm>
#include <exception>
#include <new>

#include "app/dispatch/command_groups.hpp"
#include "engine/support/format.hpp"

namespace vaz {

std::span<const Command> command_table() {
  // Built once, on the first call; sorting by name is what lets dispatch binary-search it.
  static const std::vector<Command> table = [] {
    std::vector<Command> all;
    for (auto group : command_groups()) all.insert(all.end(), group.begin(), group.end());
    std::ranges::sort(all, {}, &Command::name);
    return all;
  }();
  return table;
}

std::string command_not_found(std::string_view name) {
  return format("Command {} not found", name);
}

std::optional<Reply> dispatch(std::string_view name, Payload payload) {
  const auto table = command_table();
  const auto it = std::ranges::lower_bound(table, name, {}, &Command::name);
  // lower_bound gives the first name not less than `name`, so only an exact match is a command,
  // and a prefix of a name never matches.
  if (it == table.end() || it->name != name) return std::nullopt;
  Args args(name, payload);
  // Nothing a body does may end the process: whatever escapes it becomes the reply.
  try {
    return it->body(args);
  } catch (const std::bad_alloc&) {
    return Reply(fail(format("The command {} ran out of memory.", name)));
  } catch (const std::exception& e) {
    return Reply(fail(format("The command {} failed: {}", name, e.what())));
  } catch (...) {
    return Reply(fail(format("The command {} failed.", name)));
  }
}

}  // namespace vaz
