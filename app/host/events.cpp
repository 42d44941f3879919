#include "app/host/events.hpp"

#include <string>

#include "app/platform/launcher.hpp"
#include "engine/support/json_writer.hpp"

namespace vaz {

namespace {

EventSink& sink() {
  static EventSink installed;
  return installed;
}

}  // namespace

void set_event_sink(EventSink s) {
  sink() = std::move(s);
  // The opener reports a failure after its command was answered: the page hears it as an event.
  if (!sink()) {
    report_opener_failures_to(nullptr);
    return;
  }
  report_opener_failures_to(
      [](std::string_view failure) { emit_event(kOpenerFailedEvent, json_string(failure)); });
}

void emit_event(std::string_view name, std::string_view payload_json) {
  if (sink()) sink()(name, payload_json);
}

void forward_menu_event(std::string_view id) {
  emit_event(kMenuEvent, json_string(id));
}

}  // namespace vaz
