#include "engine/model/numbers.hpp"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <system_error>

#include "engine/support/saturate.hpp"
#include "engine/support/text.hpp"

namespace vaz {

namespace {

// std::from_chars takes no "+", so one leading plus is removed here; a sign after it is refused.
std::optional<std::string_view> without_plus(std::string_view text) {
  if (!text.starts_with('+')) return text;
  text.remove_prefix(1);
  if (text.starts_with('+') || text.starts_with('-')) return std::nullopt;
  return text;
}

int64_t exponent_of(std::string_view number) {
  const auto e = number.find_first_of("eE");
  if (e == std::string_view::npos) return 0;
  std::string_view digits = number.substr(e + 1);
  const bool negative = digits.starts_with('-');
  if (negative || digits.starts_with('+')) digits.remove_prefix(1);
  int64_t exponent = 0;
  const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), exponent);
  if (ec == std::errc::result_out_of_range) exponent = std::numeric_limits<int64_t>::max();
  return negative ? -exponent : exponent;
}

// The power of ten of the leading non-zero digit of a well-formed decimal number. Only its sign
// matters: it tells a value too small for a double from one too large.
int64_t decimal_order(std::string_view number) {
  const std::string_view mantissa = number.substr(0, number.find_first_of("eE"));
  const auto point = std::min(mantissa.find('.'), mantissa.size());
  const auto first = mantissa.find_first_of("123456789");
  if (first == std::string_view::npos) return 0;
  const int64_t lead = first < point ? static_cast<int64_t>(point - first - 1)
                                     : -static_cast<int64_t>(first - point);
  return sat_add(lead, exponent_of(number));
}

}  // namespace

std::optional<double> parse_f64_opt(std::string_view text) {
  const auto number = without_plus(trim_unicode_whitespace(text));
  if (!number || number->empty()) return std::nullopt;
  const char* end = number->data() + number->size();
  double value = 0;
  const auto [ptr, ec] = std::from_chars(number->data(), end, value, std::chars_format::general);
  if (ptr != end) return std::nullopt;
  if (ec == std::errc::result_out_of_range) {
    if (decimal_order(*number) >= 0) return std::nullopt;
    return number->starts_with('-') ? -0.0 : 0.0;
  }
  if (ec != std::errc{} || !std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace vaz
