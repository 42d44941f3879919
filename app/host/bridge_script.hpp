#pragma once
// The script the desktop window injects into its page at document start: the page's bridge to the
// native side, holding the per-launch key.
#include <string>
#include <string_view>

namespace vaz {

// The page's origin in the desktop window.
inline constexpr std::string_view kAppScheme = "vaz";
inline constexpr std::string_view kAppOrigin = "vaz://app";

// The event that carries a file chooser's answer to the page: {"id":…,"answer":…}, the id being
// the one the page's dialog request was answered with.
inline constexpr std::string_view kDialogEvent = "dialog";

// The name of the script-message handler the bridge posts to.
inline constexpr std::string_view kBridgeHandler = "vaz";

std::string bridge_script(std::string_view key);

// The statement that delivers one event to the page's listeners.
std::string event_script(std::string_view name, std::string_view payload_json);

}  // namespace vaz
