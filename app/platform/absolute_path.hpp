#pragma once
// Paths from the user as the program uses and remembers them. A relative path means a place under
// the working folder the program was started in; taken as typed, it would name another place from
// another working folder, and a folder remembered that way would be lost or, worse, stand for
// another one. So it is joined to the working folder once, on the way in.
#include <filesystem>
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

// A folder to remember (an absolute path of an existing directory) in its plain form: without "."
// and ".." segments, doubled separators or a trailing one, so that it does not depend on the
// folders its spelling passed through. Links stay as typed, so that the folder follows a link the
// user keeps pointing at the game. Where the plain spelling would name another folder or none
// (a ".." after a link names the parent of the folder the link leads to, not the link's), the
// folder's real path is taken, links resolved; where even that cannot be had, the folder as given.
std::string plain_folder_path(const std::filesystem::path& folder);

}  // namespace vaz
