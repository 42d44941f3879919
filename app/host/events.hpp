#pragma once
// Application-wide events pushed from the native side into the page. The running host installs
// the sink that reaches its page (the web view, or the browser host's event streams).
#include <functional>
#include <string_view>

namespace vaz {

using EventSink = std::function<void(std::string_view name, std::string_view payload_json)>;

// Also the way the opener's failures after its start reach the page, as the event
// "opener_failed" with the sentence to show as a JSON string.
void set_event_sink(EventSink sink);

// Delivered to every listener of the page; with no page attached the event is dropped.
void emit_event(std::string_view name, std::string_view payload_json);

inline constexpr std::string_view kMenuEvent = "menu";
inline constexpr std::string_view kOpenerFailedEvent = "opener_failed";

// A menu item was chosen: the page receives "menu" with the item's id as a JSON string.
void forward_menu_event(std::string_view id);

}  // namespace vaz
