#include "app/host/bridge_script.hpp"

#include "engine/support/json_writer.hpp"

namespace vaz {

namespace {

// Every message carries the key; replies are {"ok":true,"value":…} or {"ok":false,"error":"…"},
// and a failed call rejects with the error text itself, as the page expects. A dialog request
// resolves with its id as soon as the chooser opens; its answer arrives later as an event. The
// bridge exists only in the top frame of the app's own origin, and its properties cannot be
// replaced by page code.
constexpr std::string_view kScript = R"js((() => {
  if (window.top !== window || location.protocol !== 'vaz:' || location.host !== 'app') return;
  const key = __KEY__;
  const channel = window.webkit.messageHandlers.__HANDLER__;
  const listeners = new Map();
  const post = (message) =>
    channel.postMessage(JSON.stringify(Object.assign({ key }, message))).then((reply) => {
      const r = JSON.parse(reply);
      if (r.ok) return r.value;
      throw r.error;
    });
  const bridge = Object.freeze({
    invoke: (command, args) => post({ kind: 'invoke', command: String(command), args: args ?? {} }),
    listen: (event, handler) => {
      const name = String(event);
      if (!listeners.has(name)) listeners.set(name, []);
      listeners.get(name).push(handler);
    },
    openDialog: (options) => post({ kind: 'dialog', options: options ?? {} }),
  });
  const deliver = (name, payload) => {
    for (const handler of listeners.get(name) ?? []) {
      try { handler(payload); } catch (e) { console.error(e); }
    }
  };
  Object.defineProperty(window, '__VAZ_DESKTOP__', { value: bridge });
  Object.defineProperty(window, '__VAZ_DESKTOP_EVENT__', { value: deliver });
})();
)js";

void replace_all(std::string& text, std::string_view from, std::string_view to) {
  for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

}  // namespace

std::string bridge_script(std::string_view key) {
  std::string script(kScript);
  std::string quoted_key;
  append_escaped(quoted_key, key);
  replace_all(script, "__KEY__", quoted_key);
  replace_all(script, "__HANDLER__", kBridgeHandler);
  return script;
}

std::string event_script(std::string_view name, std::string_view payload_json) {
  std::string script = "window.__VAZ_DESKTOP_EVENT__ && window.__VAZ_DESKTOP_EVENT__(";
  append_escaped(script, name);
  script += ", ";
  script += payload_json;
  script += ");";
  return script;
}

}  // namespace vaz
