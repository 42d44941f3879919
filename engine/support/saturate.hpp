#pragma once
// Arithmetic on values that come from game data or from users saturates instead of overflowing,
// and doubles are ordered with NaN in a fixed place so no comparator sees an unordered pair.
#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <utility>

namespace vaz {

template <class T>
constexpr T sat_add(T a, T b) {
  T out{};
  if (__builtin_add_overflow(a, b, &out)) {
    if constexpr (std::is_signed_v<T>) {
      return b > 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
    } else {
      return std::numeric_limits<T>::max();
    }
  }
  return out;
}

template <class T>
constexpr T sat_sub(T a, T b) {
  T out{};
  if (__builtin_sub_overflow(a, b, &out)) {
    if constexpr (std::is_signed_v<T>) {
      return b < 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
    } else {
      return T{0};
    }
  }
  return out;
}

template <class T>
constexpr T sat_mul(T a, T b) {
  T out{};
  if (__builtin_mul_overflow(a, b, &out)) {
    if constexpr (std::is_signed_v<T>) {
      return ((a < 0) != (b < 0)) ? std::numeric_limits<T>::min() : std::numeric_limits<T>::max();
    } else {
      return std::numeric_limits<T>::max();
    }
  }
  return out;
}

// Converts between integer types, clamping to the target's range.
template <class To, class From>
constexpr To sat_cast(From v) {
  static_assert(std::is_integral_v<To> && std::is_integral_v<From>);
  if (std::in_range<To>(v)) return static_cast<To>(v);
  if constexpr (std::is_signed_v<From>) {
    if (v < 0) return std::numeric_limits<To>::min();
  }
  return std::numeric_limits<To>::max();
}

// The magnitude of `v`, taken as an unsigned value so that the most negative value has one, then
// clamped to the signed range.
constexpr int64_t sat_abs(int64_t v) {
  const uint64_t magnitude = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
  return sat_cast<int64_t>(magnitude);
}

// A double to a signed 64-bit integer: truncates toward zero, clamps at the ends, NaN gives 0.
constexpr int64_t sat_double_to_i64(double v) {
  if (std::isnan(v)) return 0;
  if (v >= 9223372036854775807.0) return std::numeric_limits<int64_t>::max();
  if (v <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(v);
}

// Strict weak order over doubles with every NaN after every number.
constexpr bool double_less(double a, double b) {
  const bool an = std::isnan(a), bn = std::isnan(b);
  if (an || bn) return !an && bn;
  return a < b;
}

}  // namespace vaz
