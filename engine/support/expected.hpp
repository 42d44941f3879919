#pragma once
// Errors are values: every fallible step answers a Result, a std::expected<T, std::string> whose
// error is the exact text the user will see.
#include <expected>
#include <string>
#include <type_traits>
#include <utility>

namespace vaz {

// A class rather than an alias of std::expected only so that it can be [[nodiscard]]: a failure
// left unread does not compile. It adds nothing else.
template <class T>
class [[nodiscard]] Result : public std::expected<T, std::string> {
 public:
  using Expected = std::expected<T, std::string>;
  using Expected::Expected;

  // std::expected's comparisons, made on the std::expected inside: taken as they are, they would
  // compare a Result on the other side as a value.
  template <class U>
  friend constexpr bool operator==(const Result& a, const U& b) {
    const Expected& mine = a;
    if constexpr (std::is_base_of_v<Expected, U>) {
      return mine == static_cast<const Expected&>(b);
    } else {
      return mine == b;
    }
  }
};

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
