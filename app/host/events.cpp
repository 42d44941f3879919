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
  report_opener_failures_to([](std::string_view failure) {
    std::string payload;
    append_escaped(payload, failure);
    emit_event(kOpenerFailedEvent, payload);
  });
}

void emit_event(std::string_view name, std::string_view payload_json) {
  if (sink()) sink()(name, payload_json);
}

void forward_menu_event(std::string_view id) {
  emit_event(kMenuEvent, menu_payload(id));
}

std::string menu_payload(std::string_view id) {
  std::string payload;
  append_escaped(payload, id);
  return payload;
}

}  // namespace vaz
