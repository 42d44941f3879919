#pragma once
// The browser host: the same page and commands over HTTP on 127.0.0.1, for any browser and for
// the end-to-end tests.
#include <cstdint>
#include <span>
#include <string_view>

#include "engine/support/expected.hpp"

namespace vaz {

struct HttpHostOptions {
  uint16_t port = 0;  // 0: any free port
  bool test_hooks = false;
};

// `--serve [--port N] [--test-hooks]` (the words after `--serve`).
Result<HttpHostOptions> read_http_host_options(std::span<const std::string_view> args);

// Serves until the process is stopped; returns the exit code.
int run_http_host(const HttpHostOptions& options);

}  // namespace vaz
