#pragma once
// Errors are values: every fallible step answers std::expected<T, std::string> whose error is the
// exact text the user will see.
#include <expected>
#include <string>
#include <utility>

namespace vaz {

template <class T>
using Result = std::expected<T, std::string>;

inline std::unexpected<std::string> fail(std::string text) {
  return std::unexpected(std::move(text));
}

}  // namespace vaz

#define VAZ_CONCAT_INNER(a, b) a##b
#define VAZ_CONCAT(a, b) VAZ_CONCAT_INNER(a, b)

// Both expand to several statements: write them inside braces, never as the lone body of an if/for.
// TRY(name, expr): evaluates a Result; on error returns it from the enclosing function, else binds
// the value to `name`.
#define TRY(name, expr) TRY_IMPL(name, expr, VAZ_CONCAT(try_result_, __LINE__))
#define TRY_IMPL(name, expr, tmp)                           \
  auto tmp = (expr);                                        \
  if (!tmp) return std::unexpected(std::move(tmp).error()); \
  auto name = std::move(*tmp)

// TRY_VOID(expr): for Result<void> and for results whose value is not needed.
#define TRY_VOID(expr) TRY_VOID_IMPL(expr, VAZ_CONCAT(try_result_, __LINE__))
#define TRY_VOID_IMPL(expr, tmp) \
  auto tmp = (expr);             \
  if (!tmp) return std::unexpected(std::move(tmp).error())
