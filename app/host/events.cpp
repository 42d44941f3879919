#include "app/host/events.hpp"

#include <string>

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
}

void emit_event(std::string_view name, std::string_view payload_json) {
  if (sink()) sink()(name, payload_json);
}

void forward_menu_event(std::string_view id) {
  std::string payload;
  append_escaped(payload, id);
  emit_event("menu", payload);
}

}  // namespace vaz
