#pragma once
// An optional text in eight bytes, for records the catalogue keeps by the ten thousand: absent is
// a zero word, a text of up to seven bytes is kept inside the word itself, and a longer one in one
// block of its own that the word points at. It reads as std::optional<std::string> does, except
// that the text comes out as a string_view into the value (valid while the value lives unchanged).
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace vaz {

class OptionalText {
 public:
  OptionalText() = default;
  OptionalText(std::nullopt_t) {}
  OptionalText(std::string_view text) : word_(make(text)) {}
  OptionalText(const char* text) : OptionalText(std::string_view(text)) {}
  OptionalText(const std::string& text) : OptionalText(std::string_view(text)) {}
  OptionalText(const std::optional<std::string>& text) : word_(text ? make(*text) : 0) {}
  OptionalText(const OptionalText& other) : word_(other ? make(*other) : 0) {}
  OptionalText(OptionalText&& other) noexcept : word_(std::exchange(other.word_, 0)) {}
  ~OptionalText() { release(); }

  OptionalText& operator=(const OptionalText& other) {
    if (this != &other) replace(other ? make(*other) : 0);
    return *this;
  }
  OptionalText& operator=(OptionalText&& other) noexcept {
    if (this != &other) replace(std::exchange(other.word_, 0));
    return *this;
  }
  OptionalText& operator=(std::nullopt_t) {
    reset();
    return *this;
  }
  OptionalText& operator=(std::string_view text) {
    replace(make(text));
    return *this;
  }
  OptionalText& operator=(const char* text) { return *this = std::string_view(text); }
  OptionalText& operator=(const std::string& text) { return *this = std::string_view(text); }
  OptionalText& operator=(const std::optional<std::string>& text) {
    replace(text ? make(*text) : 0);
    return *this;
  }

  bool has_value() const { return word_ != 0; }
  explicit operator bool() const { return has_value(); }

  // The text; only when present.
  std::string_view operator*() const {
    if (word_ & kInline) {
      return {reinterpret_cast<const char*>(&word_) + 1, static_cast<size_t>((word_ & 0xff) >> 1)};
    }
    const char* block = reinterpret_cast<const char*>(word_);
    size_t size = 0;
    std::memcpy(&size, block, sizeof size);
    return {block + sizeof size, size};
  }
  // Reaches the text's string_view members: `text->size()`.
  struct Arrow {
    std::string_view text;
    const std::string_view* operator->() const { return &text; }
  };
  Arrow operator->() const { return {**this}; }

  std::string_view value() const {
    if (!has_value()) throw std::bad_optional_access();
    return **this;
  }
  std::string_view value_or(std::string_view fallback) const {
    return has_value() ? **this : fallback;
  }
  // As a text view that may be absent, for readers that take one.
  operator std::optional<std::string_view>() const {
    return has_value() ? std::optional<std::string_view>(**this) : std::nullopt;
  }
  std::optional<std::string> to_optional() const {
    return has_value() ? std::optional<std::string>(std::string(**this)) : std::nullopt;
  }

  void reset() { replace(0); }
  void emplace(std::string_view text) { replace(make(text)); }

  // Absent equals only absent; present texts compare byte by byte.
  bool operator==(const OptionalText& other) const {
    if (!has_value() || !other.has_value()) return has_value() == other.has_value();
    return **this == *other;
  }
  bool operator==(std::nullopt_t) const { return !has_value(); }
  bool operator==(std::string_view text) const { return has_value() && **this == text; }
  bool operator==(const char* text) const { return *this == std::string_view(text); }
  bool operator==(const std::string& text) const { return *this == std::string_view(text); }
  bool operator==(const std::optional<std::string>& text) const {
    return text ? *this == std::string_view(*text) : !has_value();
  }

 private:
  static_assert(std::endian::native == std::endian::little, "inline texts follow the tag byte");
  static_assert(sizeof(void*) == sizeof(uint64_t));
  // The low bit tags an inline text (blocks are aligned, so a pointer has it clear); bits 1 to 3
  // of the low byte hold its length and the other seven bytes its characters.
  static constexpr uint64_t kInline = 1;
  static constexpr size_t kInlineMax = 7;

  static uint64_t make(std::string_view text) {
    if (text.size() <= kInlineMax) {
      uint64_t word = kInline | (static_cast<uint64_t>(text.size()) << 1);
      if (!text.empty()) std::memcpy(reinterpret_cast<char*>(&word) + 1, text.data(), text.size());
      return word;
    }
    const size_t size = text.size();
    char* block = static_cast<char*>(::operator new(sizeof size + size));
    std::memcpy(block, &size, sizeof size);
    std::memcpy(block + sizeof size, text.data(), size);
    return reinterpret_cast<uint64_t>(block);
  }
  void replace(uint64_t word) {
    release();
    word_ = word;
  }
  void release() {
    if (word_ != 0 && !(word_ & kInline)) ::operator delete(reinterpret_cast<void*>(word_));
    word_ = 0;
  }

  uint64_t word_ = 0;
};

}  // namespace vaz
