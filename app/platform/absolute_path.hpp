#pragma once
// Paths from the user as the program uses and remembers them. A relative path means a place under
// the working folder the program was started in; taken as typed, it would name another place from
// another working folder, and a folder remembered that way would be lost or, worse, stand for
// another one. So it is joined to the working folder once, on the way in.
#include <string>
#include <string_view>

#include "engine/support/expected.hpp"

namespace vaz {

// An absolute path, byte for byte as given (links, "..", doubled or trailing slashes all kept, so
// it names what the user named); a relative one after the working folder and a "/"; an empty one
// stays empty, since it names nothing. Fails only when the working folder cannot be found (it was
// removed): "{path} is a relative path, and the working folder it is taken against cannot be
// found ({cause})".
Result<std::string> absolute_path(std::string_view path);

}  // namespace vaz
