#pragma once
// The addresses of the window's page. While a build is being edited the page marks its own
// address so (`editing` in its query). The window keeps nothing of the page, and the page stores
// nothing: when the page's process ends, the window reads the mark off the view's address and
// carries it into the page it loads again, which then says that the build being edited is gone.
#include <string>
#include <string_view>

namespace vaz {

// The page the window shows, and the same page loaded again after its process ended: the mark
// tells the page why it starts afresh.
inline constexpr std::string_view kPagePath = "/index.html";
inline constexpr std::string_view kPageStoppedPath = "/index.html?page_stopped";

// `again_uri`, the page loaded again after its process ended, with the editing mark when
// `last_uri`, the address of the page that ended (empty when there was none), held it.
std::string page_stopped_uri(std::string_view again_uri, std::string_view last_uri);

}  // namespace vaz
